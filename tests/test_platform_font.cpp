// Text and number writers: which glyph cell lands where.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/charcode.h"
#include "platform/function.h"
#include "support/platform_video.h"

namespace {

// Each glyph cell of the synthetic sheet is painted in its own colour over its
// left 16 columns; the rest of the cell is transparent green, like real glyph art.
void GlyphColour(int g, int* r, int* gg, int* b) {
  *r = 8 + 4 * g;
  *gg = 250 - 3 * g;
  *b = 30 + 2 * g;
}

void MakeFontSheet() {
  const CharCode& font = g_CharCodeData[SPR_FONT];
  FillSlot(font.sheet, 1024, 1024, 0, 255, 0);
  SDL_Surface* s = SlotSurface(font.sheet);
  for (int g = 0; g < FONT_GLYPH_NUM; ++g) {
    int r, gg, b;
    GlyphColour(g, &r, &gg, &b);
    SDL_Rect cell = {static_cast<Sint16>(font.src_x + 32 * (g % 16)),
                     static_cast<Sint16>(font.src_y + 32 * (g / 16)), 16, 32};
    SDL_FillRect(s, &cell, SDL_MapRGB(s->format, r, gg, b));
  }
}

// The character whose cell is seen at (x, y): a blank for the background,
// '?' for a colour of no glyph.
char GlyphAt(int x, int y) {
  int r, g, b;
  ReadRGB(g_screen, x, y, &r, &g, &b);
  if (r == 0 && g == 0 && b == 0) return ' ';
  for (int i = 0; i < FONT_GLYPH_NUM; ++i) {
    int gr, gg, gb;
    GlyphColour(i, &gr, &gg, &gb);
    if (gr == r && gg == g && gb == b) return g_FontGlyphs[i];
  }
  return '~';
}

// Reads n character places of 18 pixels from a cell top-left at (x, y).
std::string ReadText(int x, int y, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += GlyphAt(x + 18 * i + 1, y + 1);
  return s;
}

}  // namespace

class FontTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    MakeFontSheet();
  }
};

TEST_F(FontTest, GlyphString) {
  EXPECT_EQ(std::string(g_FontGlyphs).size(), 58u);
  EXPECT_EQ(g_FontGlyphs[44], 'o');
  EXPECT_EQ(g_FontGlyphs[48], '0');
}

struct TextCase {
  const char* text;
  int x, y, centre;
  int cell_x, cell_y;  // where the first character's cell starts
  const char* seen;    // what the screen shows from there, one place per 18 pixels
};

TEST_F(FontTest, DarwFontPlacesCells) {
  const TextCase cases[] = {
      {"PAUSE", 320, 140, 1, 275, 132, "PAUSE "},
      {"A B", 10, 100, 0, 10, 92, "A B "},
      {"abc", 10, 100, 0, 10, 92, "    "},
      {"oxst", 10, 100, 0, 10, 92, "oxst "},
      {"GAME OVER!", 320, 200, 1, 230, 192, "GAME OVER! "},
      {".()[]#$%'\"!?+-*/=:", 0, 50, 0, 0, 42, ".()[]#$%'\"!?+-*/=: "},
      {"Z9", 600, 20, 0, 600, 12, "Z9"},
      {"", 10, 10, 1, 10, 2, "  "},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    ClearSecondary();
    DarwFont(c.text, c.x, c.y, c.centre);
    EXPECT_EQ(ReadText(c.cell_x, c.cell_y, static_cast<int>(std::string(c.seen).size())), c.seen);
    if (c.cell_x > 0) {
      EXPECT_EQ(GlyphAt(c.cell_x - 1, c.cell_y + 1), ' ');  // nothing to the left
    }
    EXPECT_EQ(GlyphAt(c.cell_x + 1, c.cell_y - 1), ' ');  // nor above it
  }
  DarwFont(nullptr, 10, 10, 1);
}

TEST_F(FontTest, TextFollowsTheDisplayOffset) {
  BltOffset(4, -3);
  DarwFont("HI", 100, 100, 0);
  BltOffset(0, 0);
  EXPECT_EQ(ReadText(104, 89, 3), "HI ");
}

struct NumberCase {
  int value, width, x, y, zero_fill, centre;
  int cell_x;
  const char* seen;
};

TEST_F(FontTest, DrawNumerDigitsAndPlaces) {
  const NumberCase cases[] = {
      {305, 9, 90, 340, 0, 0, 90, "305 "},
      {305, 9, 90, 340, 1, 0, 90, "000000305 "},
      {0, 9, 10, 340, 0, 0, 10, "0 "},
      {-42, 2, 100, 340, 0, 1, 82, "42 "},
      {1234567890, 9, 0, 340, 0, 0, 0, "234567890 "},
      {1000000000, 9, 0, 340, 0, 0, 0, "0 "},
      {INT_MIN, 9, 0, 340, 0, 0, 0, "147483648 "},
      {INT_MAX, 9, 0, 340, 1, 0, 0, "147483647 "},
      {7, 9, 0, 340, 2, 0, 0, "7 "},  // only exactly 1 fills with zeros
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " fill " << c.zero_fill);
    ClearSecondary();
    DrawNumer(c.value, c.width, c.x, c.y, c.zero_fill, c.centre);
    EXPECT_EQ(ReadText(c.cell_x, c.y - 8, static_cast<int>(std::string(c.seen).size())), c.seen);
    if (c.cell_x > 0) {
      EXPECT_EQ(GlyphAt(c.cell_x - 1, c.y - 7), ' ');
    }
  }
}

TEST_F(FontTest, NumericImageWithOtherDigitCounts) {
  const CharCode& font = g_CharCodeData[SPR_FONT];
  struct Case {
    int value, digits, zero_fill;
    const char* seen;
  } cases[] = {
      {INT_MIN, 10, 0, "2147483648 "},
      {INT_MIN, 12, 1, "002147483648 "},
      {-5, 3, 1, "005 "},
      {99, 0, 1, " "},
      {99, -3, 1, " "},
      {123, 2, 0, "23 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in " << c.digits);
    ClearSecondary();
    BltNumericImage(c.value, c.digits, 0, 100, font.sheet, font.src_x, font.src_y + 96, 32, 32, 18,
                    c.zero_fill);
    EXPECT_EQ(ReadText(0, 100, static_cast<int>(std::string(c.seen).size())), c.seen);
  }
}

TEST_F(FontTest, MissingFontSheetDrawsNothing) {
  ReleaseBitmap(g_CharCodeData[SPR_FONT].sheet);
  DarwFont("ABC", 100, 100, 0);
  DrawNumer(123, 3, 100, 200, 1, 0);
  int l, t, r, b;
  EXPECT_EQ(DrawnBox(g_screen, &l, &t, &r, &b), 0);
}
