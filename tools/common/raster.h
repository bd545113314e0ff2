// A small floating-point raster canvas for drawing the game's pictures from code:
// signed-distance shapes with cheap anti-aliasing, gradients, noise and a seeded hash.
#pragma once

#include <cstdint>
#include <vector>

struct Rgba {
  float r, g, b, a;
};

// A canvas of straight (not premultiplied) colours. Shapes are given in design
// units; pixel = design * scale + origin, so one painter can draw at any size.
struct Canvas {
  int w = 0;
  int h = 0;
  std::vector<Rgba> px;
  float scale = 1.0f;
  float ox = 0.0f;
  float oy = 0.0f;
};

Rgba Hex(uint32_t rgb, float a = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Scale(Rgba c, float k);  // brightness, alpha kept
Rgba WithAlpha(Rgba c, float a);
float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

void CanvasInit(Canvas& c, int w, int h, Rgba fill);
// Source-over of colour c with extra coverage cov at pixel (x, y); outside is ignored.
void Over(Canvas& c, int x, int y, Rgba col, float cov);
Rgba& At(Canvas& c, int x, int y);
// Draws one canvas over another at pixel offset (dx, dy).
void Composite(Canvas& dst, const Canvas& src, int dx, int dy);

// Seeded hashing and noise: every "random" detail of the art comes from here.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c);
float Hash01(uint32_t a, uint32_t b, uint32_t c);
float ValueNoise(float x, float y, uint32_t seed);
float Fbm(float x, float y, uint32_t seed, int octaves);
// A small deterministic generator for scattering details.
struct Prng {
  uint32_t s;
};
uint32_t PrngNext(Prng& p);
float PrngFloat(Prng& p);  // 0..1
float PrngRange(Prng& p, float lo, float hi);

// Signed distances in design units (negative inside).
float SdCircle(float x, float y, float cx, float cy, float r);
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float round = 0.0f);
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r);
float SdPolygon(float x, float y, const float* pts, int n);  // pts: x0,y0,x1,y1,...

// Paints the shape sdf (design units) with colour fn(x, y), clipped to the
// design box [x0,x1]x[y0,y1]. Coverage comes from the distance, in pixels.
template <class Sdf, class Col>
void PaintShape(Canvas& c, float x0, float y0, float x1, float y1, Sdf sdf, Col col) {
  int px0 = (int)(x0 * c.scale + c.ox) - 1, py0 = (int)(y0 * c.scale + c.oy) - 1;
  int px1 = (int)(x1 * c.scale + c.ox) + 2, py1 = (int)(y1 * c.scale + c.oy) + 2;
  if (px0 < 0) px0 = 0;
  if (py0 < 0) py0 = 0;
  if (px1 > c.w) px1 = c.w;
  if (py1 > c.h) py1 = c.h;
  for (int py = py0; py < py1; py++) {
    for (int px = px0; px < px1; px++) {
      float u = ((float)px + 0.5f - c.ox) / c.scale;
      float v = ((float)py + 0.5f - c.oy) / c.scale;
      float d = sdf(u, v) * c.scale;
      float cov = Clamp01(0.5f - d);
      if (cov <= 0.0f) continue;
      Over(c, px, py, col(u, v), cov);
    }
  }
}

// Paints every pixel with fn(x, y) (design units), alpha from the colour.
template <class Col>
void PaintAll(Canvas& c, Col col) {
  PaintShape(
      c, -1e6f, -1e6f, 1e6f, 1e6f, [](float, float) { return -1e9f; }, col);
}

// The same shape in one flat colour, and the shape's outline band.
template <class Sdf>
void Fill(Canvas& c, float x0, float y0, float x1, float y1, Sdf sdf, Rgba col) {
  PaintShape(c, x0, y0, x1, y1, sdf, [col](float, float) { return col; });
}
template <class Sdf>
void Outline(Canvas& c, float x0, float y0, float x1, float y1, Sdf sdf, float width, Rgba col) {
  Fill(
      c, x0 - width, y0 - width, x1 + width, y1 + width,
      [&](float x, float y) { return sdf(x, y) - width; }, col);
}

// A soft round glow: colour falling off from the centre to radius r.
void Glow(Canvas& c, float cx, float cy, float r, Rgba col, float power = 2.0f);
