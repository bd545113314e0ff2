// The bitmap font: strings and numbers copied cell by cell from a glyph grid.
#include "platform/font.h"

#include <cstdint>
#include <cstring>

#include "platform/charcode.h"
#include "platform/drawcmd.h"
#include "platform/surface.h"

namespace {

// Index of a character in the glyph string, or -1 when the font cannot show it.
int GlyphIndex(char ch) {
  for (int g = 0; g < FONT_GLYPH_NUM; ++g)
    if (g_FontGlyphs[g] == ch) return g;
  return -1;
}

// Writes text over any glyph grid; characters the font lacks leave a gap.
void TextCells(const char* text, int cells_per_row, int x, int y, int slot, int grid_x, int grid_y,
               int cell_w, int cell_h, int advance, int advance_factor) {
  if (!text || cells_per_row <= 0) return;
  for (int i = 0; text[i]; ++i) {
    int g = GlyphIndex(text[i]);
    if (g < 0) continue;
    SubmitCopy(SlotSurface(slot), x + advance * advance_factor * i, y,
               grid_x + cell_w * (g % cells_per_row), grid_y + cell_h * (g / cells_per_row), cell_w,
               cell_h, 0);
  }
}

// Writes the absolute value of an integer over a row of ten digit cells,
// showing its last `digits` digits; leading zeros take no room unless zero_fill is 1.
void DigitCells(int value, int digits, int x, int y, int slot, int digit_x, int digit_y, int cell_w,
                int cell_h, int advance, int zero_fill) {
  static const uint32_t kPow10[10] = {1u,      10u,      100u,      1000u,      10000u,
                                      100000u, 1000000u, 10000000u, 100000000u, 1000000000u};
  // The magnitude in unsigned, so that INT_MIN is 2147483648 and not an overflow.
  uint32_t v = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  for (int k = digits - 1; k >= 0; --k) {
    uint32_t q = 0;
    if (k < 10) {  // higher positions of a 32-bit value are always zero
      q = v / kPow10[k];
      v %= kPow10[k];
      if (q > 9) q %= 10;
    }
    if (q != 0 || k == 0 || zero_fill == 1) {
      zero_fill = 1;
      SubmitCopy(SlotSurface(slot), x, y, digit_x + cell_w * static_cast<int>(q), digit_y, cell_w,
                 cell_h, 0);
      x += advance;
    }
  }
}

}  // namespace

// Writes text with the game font; centre != 0 centres it on x. y is about the
// middle of the letters, so the cells start 8 pixels higher.
void DarwFont(const char* text, int x, int y, int centre) {
  if (!text) return;
  if (centre) x -= 9 * static_cast<int>(std::strlen(text));
  const CharCode& font = g_CharCodeData[SPR_FONT];
  TextCells(text, 16, x, y - 8, font.sheet, font.src_x, font.src_y, FONT_CELL, FONT_CELL,
            FONT_ADVANCE, 1);
}

// Writes an integer with the font's digits (row 3 of the grid), at most nine
// digits; centre != 0 moves x left by half of `width` characters.
void DrawNumer(int value, int width, int x, int y, int zero_fill, int centre) {
  if (centre) x -= 9 * width;
  const CharCode& font = g_CharCodeData[SPR_FONT];
  DigitCells(value, 9, x, y - 8, font.sheet, font.src_x, font.src_y + 3 * FONT_CELL, FONT_CELL,
             FONT_CELL, FONT_ADVANCE, zero_fill);
}

void BltTextImage(const char* text, int cells_per_row, int x, int y, int slot, int grid_x,
                  int grid_y, int cell_w, int cell_h, int advance, int advance_factor) {
  TextCells(text, cells_per_row, x, y, slot, grid_x, grid_y, cell_w, cell_h, advance,
            advance_factor);
}

void BltNumericImage(int value, int digits, int x, int y, int slot, int digit_x, int digit_y,
                     int cell_w, int cell_h, int advance, int zero_fill) {
  DigitCells(value, digits, x, y, slot, digit_x, digit_y, cell_w, cell_h, advance, zero_fill);
}
