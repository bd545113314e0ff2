// The four scrolling backdrop layers and their red-mode variants: thin strips
// the play scene repeats across the screen (far band every 10 px, masts every
// 32 px, towers every 96 px, pylons every 256 px).
#include <cmath>

#include "art.h"
#include "platform/charcode.h"

namespace {

struct LayerInk {
  Rgba top, bottom;  // body gradient
  Rgba light;        // windows and beacons
  Rgba rim;          // edge light
};

// Night colours of a layer by depth (0 far .. 3 near).
LayerInk Night(int depth) {
  // Farther layers are lighter and bluer, the near pylons almost black.
  switch (depth) {
    case 0:
      return {Hex(0x2A3266), Hex(0x10142C), Hex(0xFFD890), Hex(0x5A66A8)};
    case 1:
      return {Hex(0x1E2450), Hex(0x0C0F24), Hex(0xFFE0A0), Hex(0x4C58A0)};
    case 2:
      return {Hex(0x151A3C), Hex(0x090B1C), Hex(0xFFD070), Hex(0x6A7AD0)};
    default:
      return {Hex(0x262238), Hex(0x0C0A14), Hex(0xFF5A4A), Hex(0x9890B8)};
  }
}

// Red-mode colours of a layer by depth.
LayerInk Hell(int depth) {
  switch (depth) {
    case 0:
      return {Hex(0x7A1410), Hex(0x1E0404), Hex(0xFFB040), Hex(0xFF5020)};
    case 1:
      return {Hex(0x5A0C0C), Hex(0x180204), Hex(0xFFC050), Hex(0xFF4020)};
    case 2:
      return {Hex(0x3E0808), Hex(0x120204), Hex(0xFFD060), Hex(0xFF3A18)};
    default:
      return {Hex(0x1A0406), Hex(0x080102), Hex(0xFF7030), Hex(0xFF3018)};
  }
}

// The body colour t of the way down a layer.
Rgba Body(const LayerInk& k, float t) {
  return Mix(k.top, k.bottom, Clamp01(t));
}

// Far band: a continuous row of distant blocks (10-px period) above a dark plain.
void DrawFarBand(Canvas& c, bool red) {
  LayerInk k = red ? Hell(0) : Night(0);
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      int roof = (x < 6) ? 5 : 11;
      if (red) roof = 3 + (int)(4.0f * (0.5f + 0.5f * std::sin((float)x * 0.628f + 1.0f)));
      if (y < roof) continue;
      float t = (float)(y - roof) / 50.0f;
      Rgba col = Body(k, t);
      if (y == roof) col = Mix(col, k.rim, 0.6f);
      // A sparse grid of lit windows in the distant blocks.
      if (y > roof + 3 && y < 44 && ((x == 2 && y % 11 == 3) || (x == 7 && y % 13 == 5)))
        col = Mix(col, k.light, red ? 0.9f : 0.55f);
      // A road of lights far below.
      if (y == 96 && (x % 5) < 2) col = Mix(col, k.light, 0.35f);
      if (red && y > 70 && ((x * 7 + y * 3) % 23) == 0) col = Mix(col, k.light, 0.6f);
      At(c, x, y) = col;
    }
}

// Second layer: a slim mast with a beacon, 10 px wide.
void DrawMast(Canvas& c, bool red) {
  LayerInk k = red ? Hell(1) : Night(1);
  float H = (float)c.h;
  PaintShape(
      c, 0, 0, 10, H,
      [&](float x, float y) {
        float half = y < 40 ? 1.2f + (y - 10) * 0.09f : 4.6f;
        if (y < 10) return SdSegment(x, y, 5, 3, 5, 40, 0.6f);
        return SdBox(x, y, 5, (y + H) * 0.5f, half, (H - y) * 0.5f + 1);
      },
      [&](float x, float y) {
        Rgba col = Body(k, (y - 10) / 150.0f);
        if (x < 2.0f) col = Mix(col, k.rim, 0.35f);
        int iy = (int)y;
        if (iy > 48 && (iy % 12) < 2 && (int)x >= 3 && (int)x <= 6 && ((iy / 12) % 3) != 1)
          col = Mix(col, k.light, red ? 0.9f : 0.6f);
        return col;
      });
  Glow(c, 5, 3, 3, red ? Hex(0xFFA040) : Hex(0xFF4050), 1.2f);
}

// Third layer: a stepped tower 18 px wide with a lit window grid.
void DrawTower(Canvas& c, bool red) {
  LayerInk k = red ? Hell(2) : Night(2);
  float H = (float)c.h;
  auto sdf = [&](float x, float y) {
    float d = SdBox(x, y, 9, (40 + H) * 0.5f, 8.6f, (H - 40) * 0.5f + 1);
    d = std::fmin(d, SdBox(x, y, 9, 32, 6, 9));
    d = std::fmin(d, SdBox(x, y, 9, 20, 3.5f, 5));
    d = std::fmin(d, SdSegment(x, y, 9, 2, 9, 16, 0.7f));
    return d;
  };
  PaintShape(c, 0, 0, 18, H, sdf, [&](float x, float y) {
    Rgba col = Body(k, (y - 20) / 220.0f);
    if (x < 2.2f || (y < 41 && SdBox(x + 1.5f, y, 9, 32, 6, 9) > 0 && y > 22))
      col = Mix(col, k.rim, 0.3f);
    int ix = (int)x, iy = (int)y;
    if (iy > 46 && ix >= 3 && ix <= 14 && (ix % 3) != 2 && (iy % 6) < 3) {
      float h = Hash01((uint32_t)(ix / 3), (uint32_t)(iy / 6), red ? 7u : 5u);
      if (h < (red ? 0.55f : 0.35f)) col = Mix(col, k.light, 0.45f + 0.5f * h);
    }
    return col;
  });
  if (red) {
    // The burning crown: flames licking up from the top setback.
    PaintShape(
        c, 0, 0, 18, 44, [](float, float) { return -1.0f; },
        [](float x, float y) {
          float n = Fbm(x * 0.3f, y * 0.12f, 404u, 3);
          float t = Clamp01(y / 42.0f);
          float half = 9.0f * std::sqrt(t) * (0.55f + 0.9f * n);
          if (std::fabs(x - 9.0f) > half || y < 4.0f + (1.0f - n) * 8.0f) return Rgba{0, 0, 0, 0};
          float heat = Clamp01(1.0f - t * 0.8f + (n - 0.5f) * 0.5f);
          if (heat > 0.66f) return Mix(Hex(0xFF4010), Hex(0xFFD040), (heat - 0.66f) * 3.0f);
          return Mix(Hex(0x801008), Hex(0xFF4010), heat * 1.5f);
        });
  } else {
    Glow(c, 9, 2, 2.6f, Hex(0xFF3A3A), 1.2f);
  }
}

// Near layer: a lattice pylon 34 px wide whose braces leave see-through gaps.
void DrawPylon(Canvas& c, bool red) {
  LayerInk k = red ? Hell(3) : Night(3);
  float H = (float)c.h;
  auto sdf = [&](float x, float y) {
    if (y < 22) {
      float d = SdBox(x, y, 17, 17, 12, 3);
      d = std::fmin(d, SdSegment(x, y, 17, 2, 17, 16, 1.2f));
      return d;
    }
    float d = std::fmin(SdBox(x, y, 2.5f, H * 0.5f + 10, 2.5f, H * 0.5f),
                        SdBox(x, y, 31.5f, H * 0.5f + 10, 2.5f, H * 0.5f));
    float seg = 30.0f;
    float yy = std::fmod(y - 20, seg);
    float y0 = y - yy;
    d = std::fmin(d, SdBox(x, y, 17, y0 + 1.5f, 16, 1.6f));
    d = std::fmin(d, SdSegment(x, y, 3, y0, 31, y0 + seg, 1.1f));
    d = std::fmin(d, SdSegment(x, y, 31, y0, 3, y0 + seg, 1.1f));
    return d;
  };
  PaintShape(c, 0, 0, 34, H, sdf, [&](float x, float y) {
    Rgba col = Body(k, y / H);
    if (x < 1.5f) col = Mix(col, k.rim, 0.55f);
    return col;
  });
  Glow(c, 17, 3, 3.2f, red ? Hex(0xFFB040) : Hex(0xFF4048), 1.2f);
  // Warning lights down the legs.
  for (float y = 60; y < H - 20; y += 90) {
    Glow(c, 2.5f, y, 2.2f, k.light, 1.0f);
    Glow(c, 31.5f, y + 45, 2.2f, k.light, 1.0f);
  }
}

}  // namespace

// Claims the backdrop layer records. Sprite 25 encloses sprite 24 on the sheet,
// so the red pylon is the same pylon with a hot glowing rim around it.
bool PaintBackdrop(int code, Canvas& c) {
  switch (code) {
    case 30:
      DrawFarBand(c, false);
      return true;
    case 31:
      DrawFarBand(c, true);
      return true;
    case 28:
      DrawMast(c, false);
      return true;
    case 29:
      DrawMast(c, true);
      return true;
    case 26:
      DrawTower(c, false);
      return true;
    case 27:
      DrawTower(c, true);
      return true;
    case 24:
      DrawPylon(c, false);
      return true;
    case 25: {
      Canvas inner;
      const CharCode& cc = g_CharCodeData[24];
      CanvasInit(inner, cc.width, cc.height, Rgba{0, 0, 0, 0});
      DrawPylon(inner, false);
      for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
          bool edge = x == 0 || y == 0 || x == c.w - 1 || y == c.h - 1;
          if (!edge) {
            At(c, x, y) = At(inner, x - 1, y - 1);
            continue;
          }
          bool touch = false;
          for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
              int ix = x - 1 + dx, iy = y - 1 + dy;
              if (ix >= 0 && iy >= 0 && ix < inner.w && iy < inner.h && At(inner, ix, iy).a > 0.5f)
                touch = true;
            }
          if (touch) At(c, x, y) = Hex(0xFF3A1A);
        }
      return true;
    }
    default:
      return false;
  }
}
