// The raster canvas: colour helpers, compositing, hashing, noise and distance shapes.
#include "common/raster.h"

#include <cmath>

// A colour from 0xRRGGBB.
Rgba Hex(uint32_t rgb, float a) {
  return Rgba{(float)((rgb >> 16) & 255) / 255.0f, (float)((rgb >> 8) & 255) / 255.0f,
              (float)(rgb & 255) / 255.0f, a};
}

// Linear blend of two colours, alpha included.
Rgba Mix(Rgba a, Rgba b, float t) {
  return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
              a.a + (b.a - a.a) * t};
}

// Brightens or darkens a colour, keeping its alpha.
Rgba Scale(Rgba c, float k) {
  return Rgba{c.r * k, c.g * k, c.b * k, c.a};
}

// The same colour at another opacity.
Rgba WithAlpha(Rgba c, float a) {
  return Rgba{c.r, c.g, c.b, a};
}

// Clamps to 0..1.
float Clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Hermite step between two edges.
float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

// Sets the canvas size and fills it; the transform goes back to identity.
void CanvasInit(Canvas& c, int w, int h, Rgba fill) {
  c.w = w;
  c.h = h;
  c.px.assign((size_t)w * (size_t)h, fill);
  c.scale = 1.0f;
  c.ox = 0.0f;
  c.oy = 0.0f;
}

// The pixel at (x, y); callers stay inside.
Rgba& At(Canvas& c, int x, int y) {
  return c.px[(size_t)y * (size_t)c.w + (size_t)x];
}

// Source-over with straight colours, so colours stay true at half-covered edges.
void Over(Canvas& c, int x, int y, Rgba col, float cov) {
  if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
  float sa = Clamp01(col.a * cov);
  if (sa <= 0.0f) return;
  Rgba& d = At(c, x, y);
  float oa = sa + d.a * (1.0f - sa);
  if (oa <= 0.0f) return;
  float kd = d.a * (1.0f - sa) / oa;
  float ks = sa / oa;
  d.r = Clamp01(col.r * ks + d.r * kd);
  d.g = Clamp01(col.g * ks + d.g * kd);
  d.b = Clamp01(col.b * ks + d.b * kd);
  d.a = oa;
}

// Draws src over dst at a pixel offset.
void Composite(Canvas& dst, const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h; y++) {
    for (int x = 0; x < src.w; x++) {
      const Rgba& s = src.px[(size_t)y * (size_t)src.w + (size_t)x];
      if (s.a > 0.0f) Over(dst, x + dx, y + dy, s, 1.0f);
    }
  }
}

// A well-mixed 32-bit hash of three words.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// The hash as a number in 0..1.
float Hash01(uint32_t a, uint32_t b, uint32_t c) {
  return (float)(Hash3(a, b, c) >> 8) / 16777216.0f;
}

// Smoothly interpolated lattice noise in 0..1.
float ValueNoise(float x, float y, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = (int)fx, iy = (int)fy;
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3.0f - 2.0f * tx);
  ty = ty * ty * (3.0f - 2.0f * ty);
  float a = Hash01((uint32_t)ix, (uint32_t)iy, seed);
  float b = Hash01((uint32_t)(ix + 1), (uint32_t)iy, seed);
  float c = Hash01((uint32_t)ix, (uint32_t)(iy + 1), seed);
  float d = Hash01((uint32_t)(ix + 1), (uint32_t)(iy + 1), seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves of value noise, normalised to 0..1.
float Fbm(float x, float y, uint32_t seed, int octaves) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  for (int i = 0; i < octaves; i++) {
    sum += ValueNoise(x, y, seed + (uint32_t)i * 101u) * amp;
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Next word of a xorshift generator.
uint32_t PrngNext(Prng& p) {
  uint32_t x = p.s ? p.s : 0x12345678u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  p.s = x;
  return x;
}

// Next value in 0..1.
float PrngFloat(Prng& p) {
  return (float)(PrngNext(p) >> 8) / 16777216.0f;
}

// Next value in lo..hi.
float PrngRange(Prng& p, float lo, float hi) {
  return lo + (hi - lo) * PrngFloat(p);
}

// Distance to a circle.
float SdCircle(float x, float y, float cx, float cy, float r) {
  return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}

// Approximate distance to an ellipse (good near its edge).
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  float k = std::sqrt(dx * dx + dy * dy);
  float gx = dx / rx, gy = dy / ry;
  float gl = std::sqrt(gx * gx + gy * gy);
  if (gl < 1e-6f) return -(rx < ry ? rx : ry);
  return (k - 1.0f) * k / gl;
}

// Distance to an axis-aligned box with rounded corners.
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float round) {
  float qx = std::fabs(x - cx) - hw + round, qy = std::fabs(y - cy) - hh + round;
  float mx = qx > 0 ? qx : 0, my = qy > 0 ? qy : 0;
  float inside = qx > qy ? qx : qy;
  if (inside > 0) inside = 0;
  return std::sqrt(mx * mx + my * my) + inside - round;
}

// Distance to a capsule of radius r around the segment a-b.
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, ux = bx - ax, uy = by - ay;
  float l2 = ux * ux + uy * uy;
  float t = l2 > 0 ? (px * ux + py * uy) / l2 : 0;
  t = Clamp01(t);
  float dx = px - ux * t, dy = py - uy * t;
  return std::sqrt(dx * dx + dy * dy) - r;
}

// Distance to a simple polygon, negative inside (even-odd rule).
float SdPolygon(float x, float y, const float* pts, int n) {
  float best = 1e9f;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
    float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
    float l2 = ex * ex + ey * ey;
    float t = l2 > 0 ? Clamp01((wx * ex + wy * ey) / l2) : 0;
    float dx = wx - ex * t, dy = wy - ey * t;
    float d2 = dx * dx + dy * dy;
    if (d2 < best) best = d2;
    if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
  }
  float d = std::sqrt(best);
  return inside ? -d : d;
}

// A round glow whose opacity falls from the centre outwards.
void Glow(Canvas& c, float cx, float cy, float r, Rgba col, float power) {
  PaintShape(
      c, cx - r, cy - r, cx + r, cy + r,
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
      [&](float x, float y) {
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
        float k = std::pow(Clamp01(1.0f - d), power);
        return WithAlpha(col, col.a * k);
      });
}
