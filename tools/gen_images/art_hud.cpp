// The font sheet, the large gauge digits and label, and the gauge bars.
#include <cmath>

#include "art.h"
#include "platform/fontsheet.h"

// Distance to a glyph drawn with non-square dots, the used columns fitted to the box.
FitGlyph Fit(char ch, float x0, float y0, float w, float h) {
  FitGlyph f;
  f.rows = GlyphRows(ch);
  if (!f.rows) return f;
  f.c0 = 7;
  f.c1 = -1;
  for (int r = 0; r < GLYPH_DOTS; r++)
    for (int i = 0; i < GLYPH_DOTS; i++)
      if ((f.rows[r] >> (6 - i)) & 1) {
        if (i < f.c0) f.c0 = i;
        if (i > f.c1) f.c1 = i;
      }
  f.x0 = x0;
  f.y0 = y0;
  f.dw = w / (float)(f.c1 - f.c0 + 1);
  f.dh = h / (float)GLYPH_DOTS;
  return f;
}

// Whether dot (i, r) is set within the glyph's used columns.
static bool On(const FitGlyph& f, int r, int i) {
  if (r < 0 || r >= GLYPH_DOTS || i < f.c0 || i > f.c1) return false;
  return (f.rows[r] >> (6 - i)) & 1;
}

// The union of the horizontal and the vertical runs of dots, so strokes have no
// inner seams.
float GlyphSdf(const FitGlyph& f, float x, float y) {
  float best = 1e9f;
  if (!f.rows) return best;
  for (int r = 0; r < GLYPH_DOTS; r++)
    for (int i = f.c0; i <= f.c1; i++) {
      if (!On(f, r, i)) continue;
      if (!On(f, r, i - 1)) {
        int e = i;
        while (On(f, r, e + 1)) e++;
        float x0 = f.x0 + (float)(i - f.c0) * f.dw, x1 = f.x0 + (float)(e - f.c0 + 1) * f.dw;
        float y0 = f.y0 + (float)r * f.dh;
        float d = SdBox(x, y, (x0 + x1) * 0.5f, y0 + f.dh * 0.5f, (x1 - x0) * 0.5f, f.dh * 0.5f);
        if (d < best) best = d;
      }
      if (!On(f, r - 1, i)) {
        int e = r;
        while (On(f, e + 1, i)) e++;
        float y0 = f.y0 + (float)r * f.dh, y1 = f.y0 + (float)(e + 1) * f.dh;
        float x0 = f.x0 + (float)(i - f.c0) * f.dw;
        float d = SdBox(x, y, x0 + f.dw * 0.5f, (y0 + y1) * 0.5f, f.dw * 0.5f, (y1 - y0) * 0.5f);
        if (d < best) best = d;
      }
    }
  return best;
}

namespace {

// A glowing red-orange character with a heavy dark rim, for the gauge.
void HotGlyph(Canvas& c, const FitGlyph& f, float y_top, float y_bot) {
  auto sdf = [&](float x, float y) { return GlyphSdf(f, x, y); };
  Outline(c, 0, 0, (float)c.w, (float)c.h, sdf, 2.0f, Hex(0x2A0004));
  PaintShape(c, 0, 0, (float)c.w, (float)c.h, sdf, [&](float x, float y) {
    float t = Clamp01((y - y_top) / (y_bot - y_top));
    Rgba col = t < 0.5f ? Mix(Hex(0xFFF4B8), Hex(0xFF6A20), t * 2)
                        : Mix(Hex(0xFF6A20), Hex(0xB00818), (t - 0.5f) * 2);
    if (GlyphSdf(f, x, y - 1.5f) > 0) col = Mix(col, Hex(0xFFFFFF), 0.6f);
    return col;
  });
}

// Sprite 5: the 16-column glyph grid, each glyph at the top left of its 32-px cell.
void DrawFontSheet(Canvas& c) {
  FontStyle st = FontStyleGame();
  for (int g = 0; g < FONT_GLYPH_NUM; g++) {
    int x = FONT_CELL * (g % 16) + 2, y = FONT_CELL * (g / 16) + 2;
    DrawGlyph(c, x, y, g_FontGlyphs[g], 2, st);
  }
}

// A gauge frame: rounded bar, dark well and lit segments.
void DrawBar(Canvas& c, Rgba lit) {
  float w = (float)c.w, h = (float)c.h;
  Fill(
      c, 0, 0, w, h,
      [&](float x, float y) {
        return SdBox(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 0.5f, h * 0.5f - 0.5f, 5);
      },
      Hex(0x0A0C1C));
  Fill(
      c, 0, 0, w, h,
      [&](float x, float y) {
        return std::fabs(SdBox(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 1.5f, h * 0.5f - 1.5f, 4.5f)) -
               0.6f;
      },
      Hex(0xC8D4F0));
  for (float x = 5; x < w - 8; x += 7) {
    float t = x / w;
    Rgba col = Mix(Scale(lit, 0.55f), lit, t);
    PaintShape(
        c, x, 3, x + 6, h - 3,
        [&](float u, float v) { return SdBox(u, v, x + 2.5f, h * 0.5f, 2.2f, h * 0.5f - 4); },
        [&](float, float v) {
          return Mix(Mix(col, Hex(0xFFFFFF), 0.5f), col, Clamp01((v - 4) / (h - 8)));
        });
  }
}

}  // namespace

// Claims the HUD records.
bool PaintHud(int code, Canvas& c) {
  if (code >= 9 && code <= 18) {
    char ch = (char)('0' + (code - 9));
    HotGlyph(c, Fit(ch, 2.5f, 2.5f, (float)c.w - 5, (float)c.h - 5), 2.5f, (float)c.h - 2.5f);
    return true;
  }
  switch (code) {
    case 5:
      DrawFontSheet(c);
      return true;
    case 19: {
      const char* word = "RED";
      float lw = ((float)c.w - 5 - 2 * 3) / 3.0f;
      for (int i = 0; i < 3; i++)
        HotGlyph(c, Fit(word[i], 2.5f + i * (lw + 3), 2.5f, lw, (float)c.h - 5), 2.5f,
                 (float)c.h - 2.5f);
      return true;
    }
    case 6:
      DrawBar(c, Hex(0xFF3A30));
      return true;
    case 7:
      DrawBar(c, Hex(0x40C8FF));
      return true;
    default:
      return false;
  }
}
