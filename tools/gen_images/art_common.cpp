// Dispatch from sprite numbers to painters, and pieces shared by many pictures.
#include <cmath>

#include "art.h"
#include "platform/charcode.h"

// The dark rim every play sprite wears so it reads on any backdrop.
Rgba InkColour() {
  return Hex(0x0A0A18);
}

// Tries each family; anything left unclaimed gets a neutral marker so it is visible.
void PaintRecord(int code, Canvas& c) {
  if (PaintShips(code, c) || PaintEffects(code, c) || PaintBackdrop(code, c) || PaintHud(code, c) ||
      PaintPictures(code, c)) {
    return;
  }
  Fill(
      c, 0, 0, (float)c.w, (float)c.h,
      [&](float x, float y) {
        return SdBox(x, y, c.w * 0.5f, c.h * 0.5f, c.w * 0.5f - 1, c.h * 0.5f - 1, 2);
      },
      Hex(0x808080));
}

// Sizes the canvas to the record and paints it.
void PaintStandalone(int code, Canvas& out) {
  const CharCode& cc = g_CharCodeData[code];
  CanvasInit(out, cc.width, cc.height, Rgba{0, 0, 0, 0});
  PaintRecord(code, out);
  out.scale = 1.0f;
  out.ox = out.oy = 0.0f;
}

// Places a painted sprite into a picture, alpha hardened as on the sheet.
void StampSprite(Canvas& dst, int code, int cx, int cy) {
  Canvas s;
  PaintStandalone(code, s);
  for (Rgba& p : s.px) p.a = p.a >= 0.5f ? 1.0f : 0.0f;
  Composite(dst, s, cx - s.w / 2, cy - s.h / 2);
}

// Darkens a box with a soft edge so text over a busy picture stays legible.
void DarkBand(Canvas& c, int x0, int y0, int x1, int y1, float strength) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
  PaintShape(
      c, (float)x0 - 12, (float)y0 - 12, (float)x1 + 12, (float)y1 + 12,
      [&](float x, float y) { return SdBox(x, y, cx, cy, hw + 10, hh + 10, 10); },
      [&](float x, float y) {
        float d = SdBox(x, y, cx, cy, hw, hh, 6);
        float k = 1.0f - SmoothStep(0.0f, 10.0f, d);
        return Hex(0x02030C, strength * k);
      });
}

// A night sky: vertical gradient, faint haze and scattered stars of a few sizes.
void DrawStarSky(Canvas& c, uint32_t seed, Rgba top, Rgba bottom, int stars) {
  float w = c.w / c.scale, h = c.h / c.scale;
  PaintAll(c, [&](float x, float y) {
    float t = Clamp01(y / h);
    Rgba col = Mix(top, bottom, t * t);
    float haze = Fbm(x * 0.012f, y * 0.02f, seed, 4);
    col = Mix(col, Hex(0x5A4C9A), Clamp01((haze - 0.55f) * 0.6f));
    col.a = 1.0f;
    return col;
  });
  Prng p{seed * 2654435761u + 1u};
  for (int i = 0; i < stars; i++) {
    float x = PrngRange(p, 0, w), y = PrngRange(p, 0, h * 0.8f);
    float r = PrngFloat(p);
    float size = r < 0.7f ? 0.6f : (r < 0.93f ? 0.9f : 1.4f);
    float b = PrngRange(p, 0.45f, 1.0f);
    Rgba col = Mix(Hex(0xBFD4FF), Hex(0xFFF1C8), PrngFloat(p));
    Glow(c, x, y, size * 2.2f, WithAlpha(col, b), 2.0f);
    if (size > 1.2f) {
      Fill(
          c, x - 5, y - 1, x + 5, y + 1,
          [&](float u, float v) { return SdBox(u, v, x, y, 4.5f, 0.25f); },
          WithAlpha(col, b * 0.6f));
      Fill(
          c, x - 1, y - 5, x + 1, y + 5,
          [&](float u, float v) { return SdBox(u, v, x, y, 0.25f, 4.5f); },
          WithAlpha(col, b * 0.6f));
    }
  }
}

// A row of tower blocks standing on base_y with lit windows.
void DrawSkyline(Canvas& c, float base_y, float height, uint32_t seed, Rgba body, Rgba window,
                 float window_chance) {
  float w = c.w / c.scale;
  Prng p{seed * 7919u + 13u};
  float x = -10;
  int n = 0;
  while (x < w + 10 && n < 400) {
    float bw = PrngRange(p, 14, 42);
    float bh = PrngRange(p, height * 0.35f, height);
    float top = base_y - bh;
    float x0 = x, x1 = x + bw;
    int roof = (int)(PrngFloat(p) * 3.0f);
    Fill(
        c, x0, top - 12, x1, base_y,
        [&](float u, float v) {
          float d = SdBox(u, v, (x0 + x1) * 0.5f, (top + base_y) * 0.5f, bw * 0.5f, bh * 0.5f);
          if (roof == 1) d = std::fmin(d, SdBox(u, v, (x0 + x1) * 0.5f, top - 3, bw * 0.3f, 3));
          if (roof == 2)
            d = std::fmin(d, SdSegment(u, v, x0 + bw * 0.5f, top, x0 + bw * 0.5f, top - 11, 0.6f));
          return d;
        },
        body);
    if (roof == 2) Glow(c, x0 + bw * 0.5f, top - 11, 2.5f, Hex(0xFF4040), 1.5f);
    for (float wy = top + 4; wy < base_y - 3; wy += 5) {
      for (float wx = x0 + 3; wx < x1 - 3; wx += 4) {
        uint32_t hsh = Hash3((uint32_t)(int)(wx * 3), (uint32_t)(int)(wy * 3), seed);
        if ((float)(hsh & 1023) / 1024.0f >= window_chance) continue;
        float k = 0.55f + 0.45f * (float)((hsh >> 10) & 255) / 255.0f;
        Fill(
            c, wx, wy, wx + 2, wy + 2,
            [&](float u, float v) { return SdBox(u, v, wx + 1, wy + 1.25f, 0.9f, 1.1f); },
            WithAlpha(Scale(window, k), 1.0f));
      }
    }
    x = x1 + PrngRange(p, -4, 3);
    n++;
  }
}
