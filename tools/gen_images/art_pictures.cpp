// Full-screen pictures: the title, the logo, the instruction pages and the
// six-picture ending with its line-by-line overlays.
#include <cmath>
#include <cstring>

#include "art.h"

namespace {

const float kPi = 3.14159265f;

// Full pictures are 642 x 362 and drawn centred, so their pixel (1, 1) lands on
// the screen's (0, 0); painting in screen coordinates keeps overlays aligned.
void ScreenSpace(Canvas& c) {
  c.scale = 1.0f;
  c.ox = (float)(c.w - 640) / 2.0f;
  c.oy = (float)(c.h - 360) / 2.0f;
}

// Text at screen coordinates in the game font's style (scale 2 = the game's size).
void Text(Canvas& c, int x, int y, const char* s, int scale = 2, int advance = 0) {
  if (advance == 0) advance = 9 * scale;
  DrawText(c, x + (int)c.ox, y + (int)c.oy, s, scale, advance, FontStyleGame());
}

// The same, centred on x.
void TextC(Canvas& c, int x, int y, const char* s, int scale = 2, int advance = 0) {
  if (advance == 0) advance = 9 * scale;
  DrawTextCentred(c, x + (int)c.ox, y + (int)c.oy, s, scale, advance, FontStyleGame());
}

// Headings in warm gold.
void Heading(Canvas& c, int x, int y, const char* s, int scale = 2) {
  FontStyle st = FontStyleGame();
  st.top = Hex(0xFFF6C0);
  st.bottom = Hex(0xFFA830);
  st.outline = Hex(0x2A1404);
  DrawText(c, x + (int)c.ox, y + (int)c.oy, s, scale, 9 * scale, st);
}

// A painted sprite placed at screen coordinates (its centre).
void Sprite(Canvas& c, int code, int cx, int cy) {
  StampSprite(c, code, cx + (int)c.ox, cy + (int)c.oy);
}

// The player ship drawn large at screen position (cx, cy).
void BigShip(Canvas& c, float cx, float cy, float k, int frame) {
  float s = c.scale, ox = c.ox, oy = c.oy;
  c.scale = k;
  c.ox = ox + cx - 20.0f * k;
  c.oy = oy + cy - 23.0f * k;
  DrawPlayerShip(c, frame);
  c.scale = s;
  c.ox = ox;
  c.oy = oy;
}

// A tessellation of triangles, faintly shaded, for the studio and page backgrounds.
void Tessellate(Canvas& c, float size, Rgba a, Rgba b, uint32_t seed) {
  const float hgt = size * 0.8660254f;
  PaintAll(c, [&](float x, float y) {
    float row = std::floor(y / hgt);
    float fy = (y - row * hgt) / hgt;
    float shift = ((int)row & 1) ? size * 0.5f : 0.0f;
    float u = (x + shift) / size;
    float col = std::floor(u);
    float fu = u - col;
    int up = fu < 0.5f ? (fy > 1.0f - 2.0f * fu ? 1 : 0) : (fy > 2.0f * fu - 1.0f ? 1 : 0);
    int tri = (int)col * 2 + (fu >= 0.5f ? 1 : 0) + up * 7;
    float h = Hash01((uint32_t)tri, (uint32_t)(int)row, seed);
    Rgba k = Mix(a, b, h);
    float t = Clamp01(y / 360.0f);
    k = Mix(k, Scale(k, 0.55f), t);
    return WithAlpha(k, 1.0f);
  });
}

// A vignette that darkens the picture's edges.
void Vignette(Canvas& c, float strength) {
  PaintAll(c, [&](float x, float y) {
    float dx = (x - 320) / 360, dy = (y - 180) / 240;
    float k = Clamp01(dx * dx + dy * dy);
    return Hex(0x000000, strength * k);
  });
}

// A rounded framed panel.
void Frame(Canvas& c, float x0, float y0, float x1, float y1, Rgba rim) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
  Fill(
      c, x0 - 2, y0 - 2, x1 + 2, y1 + 2,
      [&](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, 8); }, Hex(0x050818, 0.7f));
  Fill(
      c, x0 - 2, y0 - 2, x1 + 2, y1 + 2,
      [&](float x, float y) { return std::fabs(SdBox(x, y, cx, cy, hw, hh, 8)) - 1.0f; }, rim);
  Fill(
      c, x0 - 2, y0 - 2, x1 + 2, y1 + 2,
      [&](float x, float y) { return std::fabs(SdBox(x, y, cx, cy, hw - 4, hh - 4, 5)) - 0.4f; },
      WithAlpha(rim, 0.6f));
}

// The dark blue backdrop behind the instruction pages.
void PageBackdrop(Canvas& c) {
  Tessellate(c, 40, Hex(0x141A40), Hex(0x1C2452), 17u);
  Vignette(c, 0.6f);
}

// A keyboard key with a label.
void KeyCap(Canvas& c, int x, int y, int w, const char* label) {
  float cx = x + w * 0.5f, cy = y + 10.0f;
  Fill(
      c, (float)x - 2, (float)y - 2, (float)(x + w + 2), (float)y + 24,
      [&](float u, float v) { return SdBox(u, v, cx, cy + 2, w * 0.5f, 10, 4); }, Hex(0x05060E));
  PaintShape(
      c, (float)x - 2, (float)y - 2, (float)(x + w + 2), (float)y + 22,
      [&](float u, float v) { return SdBox(u, v, cx, cy, w * 0.5f - 1, 9, 3.5f); },
      [&](float, float v) { return Mix(Hex(0x5A6494), Hex(0x2A3058), Clamp01((v - y) / 20)); });
  if (label) {
    int n = (int)std::strlen(label);
    Text(c, (int)cx - (18 * n - 4) / 2, y + 3, label);
  }
}

// An arrow key: a cap with a triangle pointing in direction d (0 up, 1 down, 2 left, 3 right).
void ArrowCap(Canvas& c, int x, int y, int d) {
  KeyCap(c, x, y, 22, nullptr);
  float cx = x + 11.0f, cy = y + 10.0f;
  float p[6];
  const float ax[4][6] = {
      {0, -5, -5, 4, 5, 4}, {0, 5, -5, -4, 5, -4}, {-5, 0, 4, -5, 4, 5}, {5, 0, -4, -5, -4, 5}};
  for (int i = 0; i < 3; i++) {
    p[2 * i] = cx + ax[d][2 * i];
    p[2 * i + 1] = cy + ax[d][2 * i + 1];
  }
  Outline(
      c, cx - 7, cy - 7, cx + 7, cy + 7, [&](float u, float v) { return SdPolygon(u, v, p, 3); }, 1,
      Hex(0x0E1230));
  Fill(
      c, cx - 7, cy - 7, cx + 7, cy + 7, [&](float u, float v) { return SdPolygon(u, v, p, 3); },
      Hex(0xFFFFFF));
}

// How-to-play page 1: the controls and the clock.
void DrawPage1(Canvas& c) {
  PageBackdrop(c);
  Frame(c, 12, 8, 628, 332, Hex(0x7FD8FF));
  Heading(c, 320 - (27 * 10 + 21) / 2, 18, "HOW TO PLAY", 3);
  Text(c, 560, 22, "1/2");
  Heading(c, 32, 56, "CONTROLS");
  int y = 80;
  ArrowCap(c, 32, y, 2);
  ArrowCap(c, 56, y, 0);
  ArrowCap(c, 80, y, 1);
  ArrowCap(c, 104, y, 3);
  Text(c, 150, y + 3, "MOVE");
  struct Row {
    const char* key;
    int w;
    const char* what;
  };
  const Row rows[] = {{"Z", 26, "SHOT"},
                      {"X", 26, "MANDARA"},
                      {"C", 26, "FOCUS: SLOW + SHOT"},
                      {"V", 26, "PAUSE"},
                      {"ESC", 62, "QUIT"}};
  for (const Row& r : rows) {
    y += 22;
    KeyCap(c, 32, y, r.w, r.key);
    Text(c, 150, y + 3, r.what);
  }
  y += 22;
  KeyCap(c, 32, y, 44, "F1");
  KeyCap(c, 82, y, 44, "F2");
  Text(c, 150, y + 3, "VOLUME - / +");
  // The ship with its mandara, as a picture of what the keys do.
  Sprite(c, 144, 560, 140);
  BigShip(c, 560, 140, 1.0f, 0);
  Sprite(c, 145, 612, 140);
  Sprite(c, 38, 512, 104);
  Sprite(c, 38, 524, 184);
  Sprite(c, 38, 600, 92);
  Heading(c, 32, 246, "THE CLOCK IS YOUR LIFE");
  Text(c, 32, 268, "IT RUNS DOWN EVERY SECOND.");
  Text(c, 32, 288, "A HIT COSTS 40 SEC.");
  Text(c, 32, 308, "MID-BOSS +10 SEC. BOSS +20 SEC.");
}

// How-to-play page 2: the red gauge, red mode, the mandara and the items.
void DrawPage2(Canvas& c) {
  PageBackdrop(c);
  Frame(c, 12, 8, 628, 332, Hex(0xFF9A7A));
  Heading(c, 320 - (27 * 10 + 21) / 2, 18, "HOW TO PLAY", 3);
  Text(c, 560, 22, "2/2");
  Heading(c, 32, 52, "RED GAUGE");
  Sprite(c, 41, 48, 92);
  Text(c, 76, 76, "RED ITEMS RAISE IT.");
  Text(c, 76, 96, "MORE RED: MORE ENEMIES.");
  Text(c, 32, 120, "FROM STAGE 2 THE SKY BURNS:");
  Text(c, 32, 140, "RED MODE! BULLETS FLY FAST.");
  Heading(c, 32, 164, "MANDARA");
  Sprite(c, 42, 48, 252);
  Text(c, 32, 186, "X OPENS IT: IT EATS BULLETS");
  Text(c, 32, 206, "AND FIRES A COUNTER-SHOT.");
  Text(c, 76, 236, "SCORE ITEM:");
  Text(c, 76, 256, "WORTH THE RED GAUGE.");
  Sprite(c, 43, 48, 306);
  Text(c, 76, 290, "RECHARGE ITEM:");
  Text(c, 76, 310, "MANDARA READY SOONER.");
  Sprite(c, 19, 560, 96);
  Sprite(c, 144, 578, 206);
  Sprite(c, 143, 578, 206);
}

// The sheet's spare big frame: a dark tessellated card, seen for one frame
// between the last page and the title.
void DrawSpareBackdrop(Canvas& c) {
  Tessellate(c, 40, Hex(0x0E1230), Hex(0x161C44), 23u);
  Vignette(c, 0.7f);
}

// A flight log card of the five stages.
void DrawFlightLog(Canvas& c) {
  c.ox = c.oy = 0;
  Tessellate(c, 30, Hex(0x141A40), Hex(0x1E2656), 41u);
  Frame(c, 6, 6, 424, 324, Hex(0x7FD8FF));
  Heading(c, 215 - 9 * 10, 20, "FLIGHT LOG");
  const float px[5] = {60, 140, 215, 290, 370}, py[5] = {230, 150, 210, 120, 170};
  for (int i = 0; i < 4; i++)
    Fill(
        c, 0, 0, 430, 330,
        [&](float x, float y) { return SdSegment(x, y, px[i], py[i], px[i + 1], py[i + 1], 1.5f); },
        Hex(0x7FD8FF, 0.7f));
  for (int i = 0; i < 5; i++) {
    Fill(
        c, 0, 0, 430, 330, [&](float x, float y) { return SdCircle(x, y, px[i], py[i], 12); },
        InkColour());
    Fill(
        c, 0, 0, 430, 330, [&](float x, float y) { return SdCircle(x, y, px[i], py[i], 10); },
        i == 4 ? Hex(0xFF4040) : Hex(0x40C8FF));
    char label[2] = {(char)('1' + i), 0};
    DrawText(c, (int)px[i] - 6, (int)py[i] - 6, label, 2, 18, FontStyleGame());
  }
  DrawText(c, 30, 290, "FIVE STAGES. ONE CLOCK.", 2, 18, FontStyleGame());
}

// Studio logo, first picture: a dark tessellated field with an empty hexagon frame.
void DrawStudioField(Canvas& c) {
  Tessellate(c, 48, Hex(0x0C1028), Hex(0x1A1E44), 5u);
  Vignette(c, 0.8f);
  Fill(
      c, 0, 0, 640, 360,
      [](float x, float y) {
        float a = std::atan2(y - 150, x - 320);
        float seg = std::fmod(a + 8 * kPi, kPi / 3) - kPi / 6;
        float r = std::sqrt((x - 320) * (x - 320) + (y - 150) * (y - 150)) * std::cos(seg);
        return std::fabs(r - 78) - 1.5f;
      },
      Hex(0x3A4A90));
  Glow(c, 320, 150, 130, Hex(0x3048A0, 0.35f), 1.5f);
}

// Studio logo, the overlay built line by line: the emblem and the team's name.
void DrawStudioReveal(Canvas& c) {
  auto hex = [](float x, float y, float rr) {
    float a = std::atan2(y - 150, x - 320);
    float seg = std::fmod(a + 8 * kPi, kPi / 3) - kPi / 6;
    float r = std::sqrt((x - 320) * (x - 320) + (y - 150) * (y - 150)) * std::cos(seg);
    return r - rr;
  };
  Fill(
      c, 230, 60, 410, 240, [&](float x, float y) { return std::fabs(hex(x, y, 78)) - 3.0f; },
      Hex(0x9FE8FF));
  // The emblem: a "T" of tessellated triangles inside the hexagon.
  const float s = 22, hgt = s * 0.8660254f;
  for (int row = 0; row < 6; row++)
    for (int k = -6; k <= 6; k++) {
      bool bar = row <= 1 && std::abs(k) <= 5 - row;
      bool stem = row >= 2 && std::abs(k) <= (row == 5 ? 0 : 1);
      if (!bar && !stem) continue;
      float cx = 320 + k * s * 0.5f, y0 = 92 + row * hgt;
      bool up = ((k + row) & 1) != 0;
      float p[6] = {cx - s * 0.5f,     up ? y0 + hgt : y0, cx + s * 0.5f, up ? y0 + hgt : y0, cx,
                    up ? y0 : y0 + hgt};
      float t = (row * 0.15f + (k + 6) * 0.03f);
      Rgba col = Mix(Hex(0xBFF4FF), Hex(0x4A7CFF), Clamp01(t));
      Fill(
          c, cx - s, y0 - 1, cx + s, y0 + hgt + 1,
          [&](float x, float y) { return SdPolygon(x, y, p, 3) + 0.9f; }, col);
    }
  TextC(c, 320, 246, "TESSAROON TEAM", 4);
  TextC(c, 320, 296, "PRESENTS", 2);
}

// The moon: a pale disc with soft craters and a halo.
void Moon(Canvas& c, float cx, float cy, float r) {
  Glow(c, cx, cy, r * 2.6f, Hex(0xA0B8FF, 0.35f), 2.0f);
  PaintShape(
      c, cx - r, cy - r, cx + r, cy + r,
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
      [&](float x, float y) {
        float n = Fbm(x * 0.06f, y * 0.06f, 61u, 4);
        float dx = (x - cx + r * 0.3f) / r, dy = (y - cy + r * 0.3f) / r;
        float lit = Clamp01(1.1f - std::sqrt(dx * dx + dy * dy) * 0.6f);
        Rgba col = Mix(Hex(0xB8C0E0), Hex(0xFFFCF0), lit);
        return Mix(col, Hex(0x8890B8), Clamp01((n - 0.5f) * 2.0f));
      });
}

// Cloud bands lit from one side.
void Clouds(Canvas& c, float y0, float y1, uint32_t seed, Rgba lit, Rgba dark, float cover) {
  PaintShape(
      c, -2, y0, 642, y1, [](float, float) { return -1.0f; },
      [&](float x, float y) {
        float n = Fbm(x * 0.008f, y * 0.03f, seed, 5);
        float t = (y - y0) / (y1 - y0);
        float band = 1.0f - std::fabs(t - 0.5f) * 2.0f;
        float a = Clamp01((n - (1.0f - cover)) * 4.0f) * band;
        Rgba col = Mix(lit, dark, Clamp01(t + (0.5f - n)));
        return WithAlpha(col, a * 0.9f);
      });
}

// Title background: moonlit night over the city, the ship on patrol at the left.
void DrawTitleBackground(Canvas& c) {
  DrawStarSky(c, 3u, Hex(0x060820), Hex(0x4A2060), 140);
  Moon(c, 110, 78, 38);
  Clouds(c, 130, 250, 8u, Hex(0x6A5CA8), Hex(0x1C1838), 0.55f);
  PaintAll(c, [](float, float y) { return Hex(0xFF6A8A, 0.35f * SmoothStep(200, 300, y)); });
  DrawSkyline(c, 362, 120, 21u, Hex(0x1A1838), Hex(0xFFC878), 0.2f);
  DrawSkyline(c, 362, 70, 22u, Hex(0x0A0A1A), Hex(0xFFE0A0), 0.3f);
  // A light trail behind the ship.
  Fill(
      c, 0, 150, 160, 230,
      [](float x, float y) { return SdSegment(x, y, -10, 206, 110, 190, 2.0f + x * 0.02f); },
      Hex(0x88E0FF, 0.6f));
  BigShip(c, 150, 188, 2.5f, 0);
}

// Title logo: the name in big slanted metal letters over a light streak.
void DrawTitleLogo(Canvas& c) {
  c.ox = c.oy = 0;
  const char* name = "TESSAROON";
  const float lw = 30, gap = 5, top = 18, lh = 52, slant = 0.2f;
  float total = 9 * lw + 8 * gap;
  float x0 = (350 - total) / 2;
  FitGlyph gl[9];
  for (int i = 0; i < 9; i++) gl[i] = Fit(name[i], x0 + i * (lw + gap), top, lw, lh);
  auto sdf = [&](float x, float y) {
    float sx = x + (y - (top + lh * 0.5f)) * slant;
    int i = (int)((sx - x0) / (lw + gap));
    float best = 1e9f;
    for (int k = i - 1; k <= i + 1; k++)
      if (k >= 0 && k < 9) best = std::fmin(best, GlyphSdf(gl[k], sx, y));
    return best;
  };
  // Light streak behind the letters.
  Fill(
      c, 0, 60, 350, 110,
      [](float x, float y) {
        return SdSegment(x, y, 8, 84, 342, 80, 1.5f + 2.5f * std::sin(x / 350 * kPi));
      },
      Hex(0x9FE8FF));
  // Extruded shadow, ink rim, then the metal face.
  for (int d = 5; d >= 1; d--)
    Fill(
        c, 0, 0, 350, 100, [&](float x, float y) { return sdf(x - d, y - d) - 2.5f; },
        Mix(Hex(0x6A0A20), Hex(0x2A0410), d / 5.0f));
  Fill(
      c, 0, 0, 350, 100, [&](float x, float y) { return sdf(x, y) - 3.0f; }, Hex(0x0A0820));
  PaintShape(c, 0, 0, 350, 100, sdf, [&](float x, float y) {
    float t = (y - top) / lh;
    Rgba col;
    if (t < 0.48f)
      col = Mix(Hex(0xFFFFFF), Hex(0xA8E4FF), t / 0.48f);
    else if (t < 0.52f)
      col = Hex(0x2A4A9A);
    else
      col = Mix(Hex(0x6AB0FF), Hex(0xE8F8FF), (t - 0.52f) / 0.48f);
    if (sdf(x, y - 2) > 0) col = Mix(col, Hex(0xFFFFFF), 0.7f);
    return col;
  });
  FontStyle st = FontStyleGame();
  st.top = Hex(0xFFE8A0);
  st.bottom = Hex(0xFF8A30);
  st.outline = Hex(0x1A0A04);
  DrawTextCentred(c, 175, 104, "TIME ATTACK SHOOTER", 2, 16, st);
}

// ---- The ending story ------------------------------------------------------

// Towers of the city in the ending, shared by a picture and its overlay.
struct Tower {
  float x0, x1, top;
};
// Lays out the towers from the left edge to the right; returns their count.
int CityTowers(Tower* t, int max, uint32_t seed) {
  Prng p{seed};
  float x = -6;
  int n = 0;
  while (x < 646 && n < max) {
    float w = PrngRange(p, 24, 56);
    t[n].x0 = x;
    t[n].x1 = x + w;
    t[n].top = PrngRange(p, 170, 290);
    x += w + PrngRange(p, 2, 8);
    n++;
  }
  return n;
}

// Dark tower bodies with a lit rim on the top and left edges.
void DrawTowers(Canvas& c, const Tower* t, int n, Rgba body, Rgba rim) {
  for (int i = 0; i < n; i++) {
    const Tower& k = t[i];
    PaintShape(
        c, k.x0, k.top - 1, k.x1, 362,
        [&](float x, float y) {
          return SdBox(x, y, (k.x0 + k.x1) * 0.5f, (k.top + 364) * 0.5f, (k.x1 - k.x0) * 0.5f,
                       (364 - k.top) * 0.5f);
        },
        [&](float x, float y) { return (x < k.x0 + 2 || y < k.top + 2) ? rim : body; });
  }
}

// Lit windows on the towers, a share `chance` of them lit.
void TowerWindows(Canvas& c, const Tower* t, int n, Rgba light, float chance, uint32_t seed) {
  for (int i = 0; i < n; i++) {
    const Tower& k = t[i];
    for (float y = k.top + 8; y < 356; y += 9)
      for (float x = k.x0 + 5; x < k.x1 - 6; x += 7) {
        float h = Hash01((uint32_t)(int)x, (uint32_t)(int)y, seed);
        if (h > chance) continue;
        Fill(
            c, x, y, x + 4, y + 5,
            [&](float u, float v) { return SdBox(u, v, x + 2, y + 2.5f, 1.6f, 2.2f); },
            Scale(light, 0.7f + 0.3f * h / chance));
      }
  }
}

// Two lines of story text on a dark lace band near the top of an overlay.
void StoryLines(Canvas& c, const char* a, const char* b, int y = 20) {
  int n = (int)std::strlen(a) > (int)std::strlen(b) ? (int)std::strlen(a) : (int)std::strlen(b);
  DarkBand(c, 320 - n * 9 - 10, y - 6, 320 + n * 9 + 10, y + 40, 0.55f);
  TextC(c, 320, y, a);
  TextC(c, 320, y + 22, b);
}

// 1: the last fortress bursts over the night city.
void DrawEnding1(Canvas& c) {
  DrawStarSky(c, 31u, Hex(0x080414), Hex(0x5A1430), 80);
  Glow(c, 430, 150, 260, Hex(0xFF6A30, 0.6f), 1.6f);
  PaintShape(
      c, 330, 60, 530, 240,
      [](float x, float y) {
        return SdCircle(x, y, 430, 150, 85) + (Fbm(x * 0.04f, y * 0.04f, 3u, 4) - 0.5f) * 40;
      },
      [](float x, float y) {
        float d = std::sqrt((x - 430) * (x - 430) + (y - 150) * (y - 150)) / 90;
        return d < 0.35f ? Mix(Hex(0xFFFFFF), Hex(0xFFE080), d / 0.35f)
                         : Mix(Hex(0xFFE080), Hex(0xD0301A), Clamp01((d - 0.35f) / 0.65f));
      });
  Fill(
      c, 300, 30, 560, 270,
      [](float x, float y) { return std::fabs(SdEllipse(x, y, 430, 150, 118, 96)) - 1.5f; },
      Hex(0xFFD8A0, 0.8f));
  Prng p{909u};
  for (int i = 0; i < 14; i++) {
    float x = PrngRange(p, 340, 540), y = PrngRange(p, 180, 260), r = PrngRange(p, 3, 7);
    float q[8] = {x - r, y, x, y - r * 0.7f, x + r, y + r * 0.3f, x - r * 0.3f, y + r};
    Fill(
        c, x - r - 1, y - r - 1, x + r + 1, y + r + 1,
        [&](float u, float v) { return SdPolygon(u, v, q, 4); }, Hex(0x1A0A10));
    Fill(
        c, x - 1, y - 30, x + 1, y,
        [&](float u, float v) { return SdSegment(u, v, x, y - r, x + 2, y - r - 22, 1.0f); },
        Hex(0xFF9A40, 0.6f));
  }
  Tower t[40];
  int n = CityTowers(t, 40, 101u);
  DrawTowers(c, t, n, Hex(0x120812), Hex(0x6A2A30));
  TowerWindows(c, t, n, Hex(0xFFB060), 0.15f, 7u);
  BigShip(c, 130, 230, 2.0f, 0);
}

// Its overlay: the story lines and burning fragments.
void DrawEnding1Lines(Canvas& c) {
  StoryLines(c, "THE LAST FORTRESS FELL", "AND ITS FIRE LIT THE SKY.");
  Prng p{55u};
  for (int i = 0; i < 24; i++) {
    float a = PrngRange(p, 0, 2 * kPi), r = PrngRange(p, 100, 180);
    float x = 430 + std::cos(a) * r, y = 150 + std::sin(a) * r * 0.8f;
    if (y < 80) continue;
    float x2 = 430 + std::cos(a) * (r - 22), y2 = 150 + std::sin(a) * (r - 22) * 0.8f;
    Fill(
        c, std::fmin(x, x2) - 3, std::fmin(y, y2) - 3, std::fmax(x, x2) + 3, std::fmax(y, y2) + 3,
        [&](float u, float v) { return SdSegment(u, v, x, y, x2, y2, 1.2f); }, Hex(0xFFD080));
  }
}

// 2: the red clouds break apart around the lone ship.
void DrawEnding2(Canvas& c) {
  DrawStarSky(c, 32u, Hex(0x1A0410), Hex(0x7A2A3A), 30);
  Clouds(c, 40, 200, 12u, Hex(0xFF8A6A), Hex(0x4A1020), 0.7f);
  Clouds(c, 180, 362, 13u, Hex(0xE06A6A), Hex(0x2A0810), 0.8f);
  BigShip(c, 320, 200, 1.5f, 1);
}

// Its overlay: the story lines and stars showing through.
void DrawEnding2Lines(Canvas& c) {
  StoryLines(c, "THE RED SKY BEGAN TO BREAK", "AND THE CLOCK FELL SILENT.");
  Prng p{77u};
  for (int i = 0; i < 60; i++) {
    float x = PrngRange(p, 0, 640), y = PrngRange(p, 80, 200);
    Glow(c, x, y, 2.2f, Hex(0xE0E8FF), 1.0f);
  }
}

// 3: the city below, still dark.
void DrawEnding3(Canvas& c) {
  DrawStarSky(c, 33u, Hex(0x04061A), Hex(0x1C2050), 120);
  Moon(c, 540, 70, 26);
  Tower t[40];
  int n = CityTowers(t, 40, 303u);
  DrawTowers(c, t, n, Hex(0x0A0C1C), Hex(0x3A4478));
}

// Its overlay: the story lines and the windows lighting up row by row.
void DrawEnding3Lines(Canvas& c) {
  StoryLines(c, "ONE BY ONE THE TOWERS", "LIT THEIR WINDOWS AGAIN.");
  Tower t[40];
  int n = CityTowers(t, 40, 303u);
  TowerWindows(c, t, n, Hex(0xFFD890), 0.45f, 9u);
}

// Dawn over the sea, shared by pictures 4 and 6.
void Dawn(Canvas& c, float horizon, float sun_x, float sun_r, uint32_t seed) {
  PaintAll(c, [&](float x, float y) {
    if (y < horizon) {
      float t = Clamp01(y / horizon);
      Rgba col = t < 0.6f ? Mix(Hex(0x2A2A6A), Hex(0xC0608A), t / 0.6f)
                          : Mix(Hex(0xC0608A), Hex(0xFFC080), (t - 0.6f) / 0.4f);
      return col;
    }
    float t = Clamp01((y - horizon) / (362 - horizon));
    Rgba col = Mix(Hex(0x8A4A6A), Hex(0x141A3A), t);
    float wave = std::sin(y * 0.9f + Fbm(x * 0.02f, y * 0.1f, seed, 3) * 8);
    float near_sun = Clamp01(1.0f - std::fabs(x - sun_x) / (60 + t * 80));
    if (wave > 0.6f) col = Mix(col, Hex(0xFFD8A0), near_sun * 0.8f + 0.1f);
    return col;
  });
  Glow(c, sun_x, horizon, sun_r * 4, Hex(0xFFD0A0, 0.6f), 1.8f);
  PaintShape(
      c, sun_x - sun_r, horizon - sun_r, sun_x + sun_r, horizon,
      [&](float x, float y) {
        return std::fmax(SdCircle(x, y, sun_x, horizon, sun_r), y - horizon);
      },
      [&](float, float y) {
        return Mix(Hex(0xFFFFF0), Hex(0xFFC060), Clamp01((horizon - y) / sun_r));
      });
}

// 4: the ship turns for home across the morning sea.
void DrawEnding4(Canvas& c) {
  Dawn(c, 230, 420, 40, 44u);
  Clouds(c, 60, 170, 15u, Hex(0xFFC8B0), Hex(0x6A3A6A), 0.5f);
  BigShip(c, 220, 150, 2.0f, 2);
}

// Its overlay: the story lines and a flight of gulls.
void DrawEnding4Lines(Canvas& c) {
  StoryLines(c, "THE PILOT TURNED FOR HOME", "ACROSS THE MORNING SEA.");
  for (int i = 0; i < 5; i++) {
    float x = 470 + i * 26.0f, y = 110 + (i % 2) * 10.0f;
    Fill(
        c, x - 8, y - 6, x + 8, y + 4,
        [&](float u, float v) {
          return std::fmin(SdSegment(u, v, x - 6, y - 3, x, y, 1.0f),
                           SdSegment(u, v, x, y, x + 6, y - 3, 1.0f));
        },
        Hex(0x2A1A30));
  }
}

// 5: the landing tower waits with its lights on.
void DrawEnding5(Canvas& c) {
  Dawn(c, 260, 120, 30, 55u);
  float pad[] = {360, 210, 600, 210, 590, 226, 370, 226};
  Fill(
      c, 340, 200, 620, 362, [](float x, float y) { return SdBox(x, y, 480, 300, 40, 80); },
      Hex(0x1A1830));
  Fill(
      c, 340, 200, 620, 240, [&](float x, float y) { return SdPolygon(x, y, pad, 4); },
      Hex(0x2A2848));
  Fill(
      c, 340, 200, 620, 240, [](float x, float y) { return SdBox(x, y, 480, 211, 118, 1); },
      Hex(0x8A90C0));
  BigShip(c, 470, 190, 1.2f, 0);
}

// Its overlay: the story lines, the pad lights and the friends waiting.
void DrawEnding5Lines(Canvas& c) {
  StoryLines(c, "A LANDING LIGHT WAS WAITING", "AND SO WERE FRIENDS.");
  for (int i = 0; i < 9; i++) {
    float x = 370 + i * 27.5f;
    Glow(c, x, 218, 5, (i & 1) ? Hex(0x60FF90) : Hex(0xFFE060), 1.2f);
  }
  Glow(c, 480, 150, 8, Hex(0xFF5050), 1.0f);
  for (int i = 0; i < 4; i++) {
    float x = 385 + i * 16.0f + (i > 1 ? 140 : 0), h = 16 + (i % 2) * 3.0f;
    Fill(
        c, x - 6, 200 - h - 6, x + 6, 211,
        [&](float u, float v) {
          return std::fmin(SdBox(u, v, x, 210 - h * 0.4f, 3.2f, h * 0.4f, 1.8f),
                           SdCircle(u, v, x, 210 - h, 3.0f));
        },
        Hex(0x141224));
    // One of them waves.
    if (i == 1)
      Fill(
          c, x - 8, 180, x + 10, 211,
          [&](float u, float v) {
            return SdSegment(u, v, x + 2, 206 - h * 0.5f, x + 7, 197 - h * 0.5f, 1.2f);
          },
          Hex(0x141224));
  }
  Fill(
      c, 470, 150, 490, 215,
      [](float x, float y) { return SdSegment(x, y, 480, 150, 480, 210, 1.0f); }, Hex(0x8A90C0));
}

// 6: a new day over the city; the title logo is set at the lower right.
void DrawEnding6(Canvas& c) {
  PaintAll(c, [](float, float y) { return Mix(Hex(0x5AA0FF), Hex(0xFFE8C8), Clamp01(y / 300)); });
  Clouds(c, 30, 150, 16u, Hex(0xFFFFFF), Hex(0xC8B0C8), 0.6f);
  Tower t[40];
  int n = CityTowers(t, 40, 606u);
  for (int i = 0; i < n; i++) t[i].top += 60;
  DrawTowers(c, t, n, Hex(0x6A6A9A), Hex(0xC8C8E8));
  TowerWindows(c, t, n, Hex(0xD8E8FF), 0.5f, 13u);
  PaintAll(c, [](float, float y) { return Hex(0xFFE0C0, 0.25f * SmoothStep(250, 362, y)); });
  BigShip(c, 150, 190, 2.5f, 1);
}

// Its overlay: the closing lines, clear of the logo at the lower right.
void DrawEnding6Lines(Canvas& c) {
  StoryLines(c, "A NEW DAY BEGINS.", "THANK YOU FOR PLAYING!");
}

}  // namespace

// Claims the picture records.
bool PaintPictures(int code, Canvas& c) {
  ScreenSpace(c);
  switch (code) {
    case 1:
      DrawPage1(c);
      return true;
    case 2:
      DrawPage2(c);
      return true;
    case 3:
      DrawSpareBackdrop(c);
      return true;
    case 4:
      DrawFlightLog(c);
      return true;
    case 20:
      DrawStudioField(c);
      return true;
    case 22:
      DrawStudioReveal(c);
      return true;
    case 21:
      DrawTitleBackground(c);
      return true;
    case 23:
      DrawTitleLogo(c);
      return true;
    case 128:
      DrawEnding1(c);
      return true;
    case 134:
      DrawEnding1Lines(c);
      return true;
    case 129:
      DrawEnding2(c);
      return true;
    case 135:
      DrawEnding2Lines(c);
      return true;
    case 130:
      DrawEnding3(c);
      return true;
    case 136:
      DrawEnding3Lines(c);
      return true;
    case 131:
      DrawEnding4(c);
      return true;
    case 137:
      DrawEnding4Lines(c);
      return true;
    case 132:
      DrawEnding5(c);
      return true;
    case 138:
      DrawEnding5Lines(c);
      return true;
    case 133:
      DrawEnding6(c);
      return true;
    case 139:
      DrawEnding6Lines(c);
      return true;
    default:
      c.ox = c.oy = 0;
      return false;
  }
}
