// Effects, bullets, items, debug markers, the screen-fade tiles and the sky tile.
#include <cmath>

#include "art.h"

namespace {

const float kPi = 3.14159265f;

// A soft white dot: the ring beads, gauge sparks and shards are tinted copies of it.
void DrawDot(Canvas& c, float bright) {
  float w = (float)c.w, h = (float)c.h;
  float cx = w * 0.5f, cy = h * 0.5f, r = w * 0.5f;
  if (c.w <= 2) {
    Fill(
        c, 0, 0, w, h, [&](float x, float y) { return SdBox(x, y, cx, cy, 1, 1); }, Hex(0xFFFFFF));
    return;
  }
  Glow(c, cx, cy, r + 0.5f, Scale(Hex(0xC8E4FF), bright), 0.8f);
  Fill(
      c, 0, 0, w, h, [&](float x, float y) { return SdCircle(x, y, cx, cy, r * 0.5f); },
      Hex(0xFFFFFF));
  if (c.w >= 14) {
    // A small cross glint on the larger beads.
    Fill(
        c, 0, 0, w, h, [&](float x, float y) { return SdBox(x, y, cx, cy, r * 0.95f, 0.45f); },
        Hex(0xFFFFFF, 0.8f));
    Fill(
        c, 0, 0, w, h, [&](float x, float y) { return SdBox(x, y, cx, cy, 0.45f, r * 0.95f); },
        Hex(0xFFFFFF, 0.8f));
  }
}

// Fire colour ramp from white heat through yellow and orange to dark red.
Rgba FireRamp(float t) {
  t = Clamp01(t);
  if (t < 0.25f) return Mix(Hex(0xFFFFFF), Hex(0xFFF08A), t / 0.25f);
  if (t < 0.5f) return Mix(Hex(0xFFF08A), Hex(0xFF9A2A), (t - 0.25f) / 0.25f);
  if (t < 0.75f) return Mix(Hex(0xFF9A2A), Hex(0xC8281A), (t - 0.5f) / 0.25f);
  return Mix(Hex(0xC8281A), Hex(0x3A1010), (t - 0.75f) / 0.25f);
}

// A turbulent fireball filling the canvas. age 0 is the first bright flash and
// 1 the last frame; later frames burn hollow, redder and smokier.
void DrawFireball(Canvas& c, float age, uint32_t seed) {
  float w = (float)c.w, h = (float)c.h, cx = w * 0.5f, cy = h * 0.5f;
  float rx = w * 0.5f - 1, ry = h * 0.5f - 1;
  float hole = age > 0.35f ? (age - 0.35f) * 1.1f : -1.0f;
  PaintAll(c, [&](float x, float y) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float d = std::sqrt(dx * dx + dy * dy);
    float n = Fbm(x * 7.0f / w + (float)seed, y * 7.0f / h, seed, 4);
    float m = Fbm(x * 14.0f / w, y * 14.0f / h + (float)seed, seed + 9u, 3);
    float edge = d + (n - 0.5f) * 0.6f;
    if (edge > 0.95f) return Rgba{0, 0, 0, 0};
    float a = 1.0f - SmoothStep(0.8f, 0.95f, edge);
    float inner = d + (n - 0.5f) * 0.5f;
    if (hole > 0 && inner < hole) {
      // The burnt-out heart: thin smoke that fades to nothing.
      float k = Clamp01((hole - inner) * 4.0f);
      Rgba smoke = Mix(Hex(0x6A4A40), Hex(0x2A2028), m);
      return WithAlpha(Mix(FireRamp(0.8f), smoke, k), a * (1.0f - k * 0.85f));
    }
    float heat = Clamp01(edge * 0.75f + age * 0.55f - 0.1f + (0.5f - m) * 0.35f);
    Rgba col = FireRamp(heat);
    // Dark soot curling through the flame, more of it as the blast ages.
    float soot = SmoothStep(0.62f - age * 0.2f, 0.75f - age * 0.2f, m) * (0.25f + age * 0.6f);
    col = Mix(col, Hex(0x3A1A18), soot * Clamp01(edge * 1.5f));
    if (age > 0.75f) a *= 1.0f - (age - 0.75f) * 2.0f;
    return WithAlpha(col, a);
  });
  // Hot embers thrown out in the early frames.
  if (age < 0.7f) {
    Prng p{seed * 31u + (uint32_t)(age * 100)};
    int n = (int)(w / 8);
    for (int i = 0; i < n; i++) {
      float an = PrngRange(p, 0, 6.2831853f), r = PrngRange(p, 0.55f, 0.95f);
      float x = cx + std::cos(an) * rx * r, y = cy + std::sin(an) * ry * r;
      Glow(c, x, y, 2.0f + w / 80, Hex(0xFFF0B0), 1.0f);
    }
  }
}

// Burst of sparks streaking right behind a hot head (the piece flies left).
void DrawFlyingBurst(Canvas& c, int frame) {
  float age = frame / 3.0f;
  float w = (float)c.w, h = (float)c.h;
  float hx = 9 + age * 3, hy = h * 0.5f, r = 7.5f - age * 3.5f;
  Prng p{1234u + (uint32_t)frame * 7u};
  for (int i = 0; i < 7; i++) {
    float a = PrngRange(p, -0.5f, 0.5f);
    float len = PrngRange(p, 12, 22) * (1.0f - age * 0.5f);
    float x1 = hx + std::cos(a) * len, y1 = hy + std::sin(a) * len * 0.7f;
    Fill(
        c, 0, 0, w, h,
        [&](float x, float y) { return SdSegment(x, y, hx, hy, x1, y1, 1.0f - age * 0.4f); },
        WithAlpha(FireRamp(0.3f + age * 0.5f), 1.0f - age * 0.6f));
  }
  Glow(c, hx, hy, r * 1.6f, WithAlpha(FireRamp(0.35f + age * 0.3f), 1.0f), 1.2f);
  Fill(
      c, 0, 0, w, h, [&](float x, float y) { return SdCircle(x, y, hx, hy, r * 0.55f); },
      FireRamp(age * 0.5f));
}

// A collapsing flash ring: big and bright first, then small and dim.
void DrawCollapse(Canvas& c, int frame) {
  float w = (float)c.w, h = (float)c.h, cx = w * 0.5f, cy = h * 0.5f;
  float rx = w * 0.5f - 1.5f, ry = h * 0.5f - 1.5f;
  float k = 1.0f - frame * 0.22f;
  Fill(
      c, 0, 0, w, h,
      [&](float x, float y) { return std::fabs(SdEllipse(x, y, cx, cy, rx, ry)) - 1.6f; },
      WithAlpha(Mix(Hex(0xFFFFFF), Hex(0xFFB050), frame / 3.0f), 1.0f));
  Fill(
      c, 0, 0, w, h,
      [&](float x, float y) {
        return std::fabs(SdEllipse(x, y, cx, cy, rx * 0.75f, ry * 0.75f)) - 0.8f;
      },
      Hex(0xFFE0A0, 0.7f * k));
  Glow(c, cx, cy, std::fmin(rx, ry) * 0.6f, Hex(0xFFF4D0, 0.9f * k), 1.5f);
  for (int i = 0; i < 8; i++) {
    float a = i * kPi / 4 + 0.3f;
    float x = cx + std::cos(a) * rx * 0.9f, y = cy + std::sin(a) * ry * 0.9f;
    Glow(c, x, y, 2.5f + 2.0f * k, Hex(0xFFFFFF), 1.0f);
  }
}

// A drifting cloud of smoke with a few embers.
void DrawSmoke(Canvas& c, float age, uint32_t seed) {
  float w = (float)c.w, h = (float)c.h, cx = w * 0.5f, cy = h * 0.5f;
  Prng p{seed};
  int puffs = 5 + (int)(w / 14);
  for (int i = 0; i < puffs; i++) {
    float px = cx + PrngRange(p, -0.3f, 0.3f) * w, py = cy + PrngRange(p, -0.3f, 0.3f) * h;
    float r = std::fmin(w, h) * PrngRange(p, 0.18f, 0.28f);
    r = std::fmin(r, std::fmin(std::fmin(px, w - px), std::fmin(py, h - py)) - 2.0f);
    if (r < 2.0f) continue;
    float shade = PrngRange(p, 0.0f, 1.0f);
    PaintShape(
        c, px - r, py - r, px + r, py + r,
        [&](float x, float y) {
          float n = Fbm(x * 0.2f, y * 0.2f, seed + (uint32_t)i, 3);
          return SdCircle(x, y, px, py, r) + (n - 0.5f) * r * 0.6f;
        },
        [&](float, float y) {
          Rgba top = Mix(Hex(0xA8A0B0), Hex(0x6A6470), age);
          Rgba bot = Mix(Hex(0x4A4450), Hex(0x2A2630), age);
          Rgba col = Mix(top, bot, Clamp01((y - (py - r)) / (2 * r)));
          return Scale(col, 0.85f + 0.3f * shade);
        });
  }
  int embers = (int)((1.0f - age) * 6);
  for (int i = 0; i < embers; i++) {
    float x = PrngRange(p, w * 0.2f, w * 0.8f), y = PrngRange(p, h * 0.2f, h * 0.8f);
    Glow(c, x, y, 2.5f, Hex(0xFFA040), 1.0f);
  }
}

// A hit spark: a star of rays that opens and fades.
void DrawSpark(Canvas& c, int frame) {
  float w = (float)c.w, h = (float)c.h;
  // Sprites 147 and 148 sit left of their anchor; the star's heart stays on it.
  float cx = frame == 0 ? w * 0.5f : w * 0.5f + (frame == 1 ? 3 : 6), cy = h * 0.5f;
  float len = frame == 0 ? 15 : (frame == 1 ? 21 : 24);
  float fade = 1.0f - frame * 0.3f;
  for (int i = 0; i < 8; i++) {
    float a = i * kPi / 4 + (frame & 1) * 0.39f;
    float l = (i & 1) ? len * 0.6f : len;
    float x1 = cx + std::cos(a) * l, y1 = cy + std::sin(a) * l;
    Fill(
        c, 0, 0, w, h,
        [&](float x, float y) { return SdSegment(x, y, cx, cy, x1, y1, 1.4f - frame * 0.3f); },
        Hex(0x9AE8FF, fade));
  }
  if (frame > 0) {
    Fill(
        c, 0, 0, w, h,
        [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, len * 0.7f)) - 0.7f; },
        Hex(0xFFFFFF, 0.8f * fade));
  }
  Glow(c, cx, cy, 9 - frame * 2.0f, Hex(0xFFFFFF, fade), 1.2f);
}

// An enemy bullet: a bright core inside a coloured ring with a dark rim.
void DrawBullet(Canvas& c, Rgba ring, Rgba rim) {
  Fill(
      c, 0, 0, 14, 14, [](float x, float y) { return SdCircle(x, y, 7, 7, 6.6f); }, rim);
  Fill(
      c, 0, 0, 14, 14, [](float x, float y) { return SdCircle(x, y, 7, 7, 5.4f); }, ring);
  PaintShape(
      c, 0, 0, 14, 14, [](float x, float y) { return SdCircle(x, y, 7, 7, 3.4f); },
      [&](float x, float y) {
        float d = std::sqrt((x - 7) * (x - 7) + (y - 7) * (y - 7)) / 3.4f;
        return Mix(Hex(0xFFFFFF), Mix(ring, Hex(0xFFFFFF), 0.5f), d * d);
      });
  Fill(
      c, 0, 0, 14, 14, [](float x, float y) { return SdCircle(x, y, 5.6f, 5.4f, 1.1f); },
      Hex(0xFFFFFF));
}

// Red item: a faceted ruby in a soft red halo.
void DrawRedItem(Canvas& c) {
  Glow(c, 19, 19, 18, Hex(0xFF3040, 0.8f), 1.4f);
  float gem[] = {19, 4, 31, 15, 19, 34, 7, 15};
  Outline(
      c, 6, 3, 32, 35, [&](float x, float y) { return SdPolygon(x, y, gem, 4); }, 1.2f,
      Hex(0x300008));
  float f1[] = {19, 4, 31, 15, 19, 15};
  float f2[] = {19, 4, 19, 15, 7, 15};
  float f3[] = {7, 15, 19, 15, 19, 34};
  float f4[] = {19, 15, 31, 15, 19, 34};
  Fill(
      c, 6, 3, 32, 35, [&](float x, float y) { return SdPolygon(x, y, f1, 3); }, Hex(0xFF8C98));
  Fill(
      c, 6, 3, 32, 35, [&](float x, float y) { return SdPolygon(x, y, f2, 3); }, Hex(0xFFD0D8));
  Fill(
      c, 6, 3, 32, 35, [&](float x, float y) { return SdPolygon(x, y, f3, 3); }, Hex(0xE0202E));
  Fill(
      c, 6, 3, 32, 35, [&](float x, float y) { return SdPolygon(x, y, f4, 3); }, Hex(0x9A0A1A));
  Glow(c, 14, 10, 3, Hex(0xFFFFFF), 1.0f);
}

// Score item: a gold medal on a ribbon.
void DrawScoreItem(Canvas& c) {
  float rib_l[] = {13, 2, 21, 2, 21, 30, 17, 26, 13, 30};
  float rib_r[] = {21, 2, 29, 2, 29, 30, 25, 26, 21, 30};
  Outline(
      c, 12, 1, 30, 31,
      [&](float x, float y) {
        return std::fmin(SdPolygon(x, y, rib_l, 5), SdPolygon(x, y, rib_r, 5));
      },
      1, InkColour());
  Fill(
      c, 12, 1, 30, 31, [&](float x, float y) { return SdPolygon(x, y, rib_l, 5); }, Hex(0x3060E0));
  Fill(
      c, 12, 1, 30, 31, [&](float x, float y) { return SdPolygon(x, y, rib_r, 5); }, Hex(0xE03050));
  Glow(c, 21, 44, 21, Hex(0xFFE060, 0.7f), 1.5f);
  Fill(
      c, 0, 20, 42, 66, [](float x, float y) { return SdCircle(x, y, 21, 44, 16); }, Hex(0x4A2A00));
  PaintShape(
      c, 0, 20, 42, 66, [](float x, float y) { return SdCircle(x, y, 21, 44, 14.8f); },
      [](float x, float y) {
        float t = Clamp01(((x - 8) + (y - 30)) / 40);
        return Mix(Hex(0xFFF6B0), Hex(0xC07808), t);
      });
  float star[20];
  for (int i = 0; i < 10; i++) {
    float a = -kPi / 2 + i * kPi / 5;
    float r = (i & 1) ? 4.2f : 9.5f;
    star[2 * i] = 21 + std::cos(a) * r;
    star[2 * i + 1] = 44.5f + std::sin(a) * r;
  }
  Outline(
      c, 10, 33, 32, 56, [&](float x, float y) { return SdPolygon(x, y, star, 10); }, 0.8f,
      Hex(0x7A4400));
  Fill(
      c, 10, 33, 32, 56, [&](float x, float y) { return SdPolygon(x, y, star, 10); },
      Hex(0xFFFCE0));
}

// Recharge item: a cyan ring with a turning arrow, the mandara's colours.
void DrawRechargeItem(Canvas& c) {
  Glow(c, 23, 23, 22, Hex(0x40D0FF, 0.7f), 1.5f);
  Fill(
      c, 0, 0, 46, 46, [](float x, float y) { return SdCircle(x, y, 23, 23, 16); }, Hex(0x08243A));
  Fill(
      c, 0, 0, 46, 46,
      [](float x, float y) { return std::fabs(SdCircle(x, y, 23, 23, 15)) - 1.2f; }, Hex(0xBFF4FF));
  Fill(
      c, 0, 0, 46, 46,
      [](float x, float y) {
        float d = std::fabs(SdCircle(x, y, 23, 23, 8.5f)) - 1.8f;
        float a = std::atan2(y - 23, x - 23);
        if (a > 1.9f && a < 2.9f) d = 1.0f;
        return d;
      },
      Hex(0x7FE8FF));
  float head[] = {10.5f, 20.5f, 17.5f, 18.5f, 14.0f, 27.5f};
  Fill(
      c, 8, 16, 20, 30, [&](float x, float y) { return SdPolygon(x, y, head, 3); }, Hex(0x7FE8FF));
  Glow(c, 23, 23, 4, Hex(0xFFFFFF), 1.0f);
}

// One corner of the debug frame: an L whose corner sits 2 px in from the tile edge.
void DrawCorner(Canvas& c, int right, int bottom) {
  float kx = right ? 16.0f : 2.0f, ky = bottom ? 16.0f : 2.0f;
  float ex = right ? kx - 11 : kx + 11, ey = bottom ? ky - 11 : ky + 11;
  auto sdf = [&](float x, float y) {
    return std::fmin(SdSegment(x, y, kx, ky, ex, ky, 1.0f), SdSegment(x, y, kx, ky, kx, ey, 1.0f));
  };
  Outline(c, 0, 0, 18, 18, sdf, 0.8f, Hex(0x202020));
  Fill(c, 0, 0, 18, 18, sdf, Hex(0xFFFFFF));
}

// Fade tiles: dark dots on a 4 x 4 order in screen space, so overlapping tiles agree.
void DrawFadeTile(Canvas& c, int level) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  int shift = c.w / 2;  // the tile is drawn centred on its 32-px grid point
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      int sx = (x - shift) & 3, sy = (y - shift) & 3;
      if (m[sy][sx] < 4 * (level + 1)) At(c, x, y) = Hex(0x04050E);
    }
}

// A 32-periodic noise so the sky tile has texture yet joins seamlessly.
float PeriodicNoise(float x, float y, int cells, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = (int)fx, iy = (int)fy;
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto h = [&](int a, int b) {
    return Hash01((uint32_t)(((a % cells) + cells) % cells),
                  (uint32_t)(((b % cells) + cells) % cells), seed);
  };
  float a = h(ix, iy), b = h(ix + 1, iy), cc = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  float top = a + (b - a) * tx, bot = cc + (d - cc) * tx;
  return top + (bot - top) * ty;
}

// The night sky at a screen-space position, repeating every 32 pixels.
Rgba SkyAt(int sx, int sy) {
  int u = ((sx % 32) + 32) % 32, v = ((sy % 32) + 32) % 32;
  float n = PeriodicNoise(u / 8.0f, v / 8.0f, 4, 91u) * 0.6f +
            PeriodicNoise(u / 4.0f, v / 4.0f, 8, 92u) * 0.4f;
  Rgba col = Mix(Hex(0x070A1E), Hex(0x0E1230), n);
  static const int stars[2][3] = {{5, 7, 120}, {22, 21, 60}};
  for (const auto& s : stars) {
    int du = std::abs(u - s[0]), dv = std::abs(v - s[1]);
    if (du == 0 && dv == 0)
      col = Mix(col, Hex(0xC8D8FF), s[2] / 255.0f);
    else if (du + dv == 1 && s[2] > 150)
      col = Mix(col, Hex(0x8090C8), 0.25f);
  }
  return col;
}

// Sky tile (34 px) and the darkest fade tile (36 px) share the same sky.
void DrawSkyTile(Canvas& c) {
  int shift = c.w / 2;
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) At(c, x, y) = SkyAt(x - shift, y - shift);
}

}  // namespace

// Claims the effect, bullet, item, marker and tile records.
bool PaintEffects(int code, Canvas& c) {
  if (code >= 69 && code <= 116) {
    DrawDot(c, code >= 90 ? 0.9f : 1.0f);
    return true;
  }
  if (code >= 49 && code <= 52) {
    DrawFlyingBurst(c, code - 49);
    return true;
  }
  if (code >= 53 && code <= 60) {
    DrawFireball(c, (code - 53) / 7.0f, 11u);
    return true;
  }
  if (code >= 61 && code <= 64) {
    DrawFireball(c, 0.1f + (code - 61) / 3.0f * 0.8f, 29u);
    return true;
  }
  if (code >= 65 && code <= 68) {
    DrawCollapse(c, code - 65);
    return true;
  }
  if (code >= 121 && code <= 126) {
    DrawSmoke(c, (code - 121) / 5.0f, 300u + (uint32_t)code);
    return true;
  }
  if (code >= 146 && code <= 148) {
    DrawSpark(c, code - 146);
    return true;
  }
  if (code >= 149 && code <= 152) {
    static const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawCorner(c, corner[code - 149][0], corner[code - 149][1]);
    return true;
  }
  if (code >= 117 && code <= 119) {
    DrawFadeTile(c, code - 117);
    return true;
  }
  switch (code) {
    case 127:
      DrawSmoke(c, 0.2f, 777u);
      return true;
    case 37:
      DrawBullet(c, Hex(0x40A0FF), Hex(0x001040));
      return true;
    case 38:
      DrawBullet(c, Hex(0xFF48C0), Hex(0x2A0020));
      return true;
    case 39:
      DrawBullet(c, Hex(0xFFC828), Hex(0x500000));
      return true;
    case 40:
      DrawBullet(c, Hex(0x50F070), Hex(0x002A10));
      return true;
    case 41:
      DrawRedItem(c);
      return true;
    case 42:
      DrawScoreItem(c);
      return true;
    case 43:
      DrawRechargeItem(c);
      return true;
    case 153: {
      auto sdf = [](float x, float y) {
        return std::fmin(SdSegment(x, y, 2, 7, 12, 7, 0.9f), SdSegment(x, y, 7, 2, 7, 12, 0.9f));
      };
      Outline(c, 0, 0, 14, 14, sdf, 0.8f, Hex(0x202020));
      Fill(c, 0, 0, 14, 14, sdf, Hex(0xFFFFFF));
      return true;
    }
    case 8:
    case 120:
      DrawSkyTile(c);
      return true;
    default:
      return false;
  }
}
