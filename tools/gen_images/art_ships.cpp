// The player's ship, its shot and mandara, the enemies and the five bosses.
#include <cmath>

#include "art.h"

namespace {

// Builds each sprite from signed-distance shapes laid on a Canvas from back to front, so the order
// of calls inside a drawing function decides which part covers which. PaintShips picks the drawing
// function by record code and tells the caller whether it knew the code. The drawing functions
// lean on Plate, Ball, Core, Barrel and Exhaust for rims and shading, and pass them coordinates in
// the sprite's own design box, with y growing downwards. Nothing but the pixels in the canvas is
// carried from one call to the next.
const float kPi = 3.14159265f;

// Bounding box of a point list.
void Bounds(const float* p, int n, float* x0, float* y0, float* x1, float* y1) {
  *x0 = *x1 = p[0];
  *y0 = *y1 = p[1];
  // The points are x, y pairs, so p holds 2 * n floats. Point 0 has already seeded the box, which
  // is why n must be at least 1 and the loop starts at 1.
  for (int i = 1; i < n; i++) {
    *x0 = std::fmin(*x0, p[2 * i]);
    *x1 = std::fmax(*x1, p[2 * i]);
    *y0 = std::fmin(*y0, p[2 * i + 1]);
    *y1 = std::fmax(*y1, p[2 * i + 1]);
  }
}

// A plate lit from above: ink rim, then a top-to-bottom gradient with a bright top edge.
void Plate(Canvas& c, const float* p, int n, Rgba hi, Rgba mid, Rgba lo, float ink = 1.0f) {
  float x0, y0, x1, y1;
  Bounds(p, n, &x0, &y0, &x1, &y1);
  auto sdf = [&](float x, float y) { return SdPolygon(x, y, p, n); };
  // The rim goes down before the body is painted. An ink of 0 leaves it out, as the recessed inner
  // plate of DrawEnemyLeader needs.
  if (ink > 0) Outline(c, x0, y0, x1, y1, sdf, ink, InkColour());
  PaintShape(c, x0, y0, x1, y1, sdf, [&](float x, float y) {
    // t runs from 0 at the top of the bounding box to 1 at its bottom. The floor of 1 on the
    // height keeps a flat plate from dividing by zero.
    float t = Clamp01((y - y0) / std::fmax(1.0f, y1 - y0));
    // Two ramps meet at 45% of the height. On a plate from y 10 to 30, y 19 gives t = 0.45 and the
    // pure mid colour, and t = 0.725 lies halfway from mid to lo.
    Rgba col = t < 0.45f ? Mix(hi, mid, t / 0.45f) : Mix(mid, lo, (t - 0.45f) / 0.55f);
    // Edge light on the upper rim of the plate.
    float up = SdPolygon(x, y - 1.2f, p, n);
    // A positive distance means the point 1.2 units higher is already outside the polygon, so this
    // pixel sits just under an upper edge. Testing the shape and not the box lets slanted edges
    // catch the light too.
    if (up > 0) col = Mix(col, Hex(0xFFFFFF), 0.35f);
    return col;
  });
}

// A shaded ball: light from the upper left, rim in ink.
void Ball(Canvas& c, float cx, float cy, float r, Rgba hi, Rgba lo, float ink = 1.0f) {
  auto sdf = [&](float x, float y) { return SdCircle(x, y, cx, cy, r); };
  if (ink > 0) Outline(c, cx - r, cy - r, cx + r, cy + r, sdf, ink, InkColour());
  PaintShape(c, cx - r, cy - r, cx + r, cy + r, sdf, [&](float x, float y) {
    float dx = x - (cx - r * 0.35f), dy = y - (cy - r * 0.4f);
    // The light sits 0.35 r left of and 0.4 r above the centre, about 0.53 r away. The farthest
    // rim point is therefore about 1.53 r from it, so the ramp length of 1.5 r reaches the full lo
    // colour only at the lower right edge.
    float t = Clamp01(std::sqrt(dx * dx + dy * dy) / (r * 1.5f));
    return Mix(hi, lo, t);
  });
}

// A glowing eye or reactor core: dark socket, bright rings, white centre.
void Core(Canvas& c, float cx, float cy, float r, Rgba col) {
  // The socket is 0.8 units wider than the core painted over it, which leaves a dark ring around
  // the glow. The box is padded by 1 to hold that extra width.
  Fill(
      c, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r + 0.8f); }, InkColour());
  PaintShape(
      c, cx - r, cy - r, cx + r, cy + r,
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
      [&](float x, float y) {
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
        // d is 0 at the centre and 1 at the rim, so r must not be zero. White fades to col by d =
        // 0.55, col stays pure up to 0.6, and the next line darkens it towards the rim.
        Rgba k = Mix(Hex(0xFFFFFF), col, SmoothStep(0.0f, 0.55f, d));
        return Mix(k, Scale(col, 0.45f), SmoothStep(0.6f, 1.0f, d));
      });
  // The glint spans 0.17 r to 0.53 r left of and above the centre, so the upper left quarter is a
  // large enough box for it.
  Fill(
      c, cx - r, cy - r, cx, cy,
      [&](float x, float y) { return SdCircle(x, y, cx - r * 0.35f, cy - r * 0.35f, r * 0.18f); },
      Hex(0xFFFFFF, 0.9f));
}

// A gun barrel pointing left from (x, y).
void Barrel(Canvas& c, float x, float y, float len, float r) {
  // The breech at x is 1.2 times as thick as the muzzle at x - len. Callers give the breech
  // position, and a hull drawn afterwards can hide that end.
  float p[] = {x - len, y - r, x, y - r * 1.2f, x, y + r * 1.2f, x - len, y + r};
  Plate(c, p, 4, Hex(0xB8BCD0), Hex(0x6A6E88), Hex(0x2A2C40));
  // The muzzle band stands 0.6 units proud of the barrel above and below. It has to follow the
  // plate, or the plate would cover it.
  Fill(
      c, x - len - 1, y - r - 1, x - len + 2, y + r + 1,
      [&](float u, float v) { return SdBox(u, v, x - len + 0.8f, y, 1.0f, r + 0.6f); },
      Hex(0x30324A));
}

// Engine flame pointing right (enemies fly left, so their exhaust trails right).
void Exhaust(Canvas& c, float x, float y, float len, float r, Rgba col) {
  Glow(c, x + len * 0.5f, y, len * 0.7f, WithAlpha(col, 0.8f), 1.5f);
  // The bright core reaches from 0.1 len left of x to 0.9 len right of it. With len 10 that is x -
  // 1 to x + 9, so its root tucks into whatever hull is drawn over it.
  Fill(
      c, x, y - r, x + len, y + r,
      [&](float u, float v) { return SdEllipse(u, v, x + len * 0.4f, y, len * 0.5f, r * 0.6f); },
      Hex(0xFFF4E0));
}

}  // namespace

// The player's craft, nose to the right, in its 34 x 46 design box; frames differ
// in the engine flame.
void DrawPlayerShip(Canvas& c, int frame) {
  static const float flame_len[3] = {8.0f, 5.0f, 6.5f};
  // The remainder keeps the index inside the three lengths for any frame that is not negative.
  float L = flame_len[frame % 3];
  Rgba fl = frame == 1 ? Hex(0x60B8FF) : Hex(0x88E0FF);
  Glow(c, 7.0f - L * 0.5f, 23, L * 0.9f, WithAlpha(fl, 0.9f), 1.3f);
  // The flame spans x = 7 - L to 7 + 0.1 L, so its root stays at the stern while the tail
  // flickers: L = 8 reaches x = -1 and L = 5 stops at x = 2.
  Fill(
      c, 0, 19, 8, 27,
      [&](float x, float y) { return SdEllipse(x, y, 7.0f - L * 0.45f, 23, L * 0.55f, 2.0f); },
      Hex(0xF0FCFF));

  // The wings mirror each other about y = 23, so each pair of matching y values adds up to 46.
  // Keep that sum when moving a point, here and in the stripes below.
  float wing_u[] = {13, 19, 8.5f, 2.5f, 13.5f, 2, 26, 18.5f};
  float wing_d[] = {13, 27, 8.5f, 43.5f, 13.5f, 44, 26, 27.5f};
  Plate(c, wing_u, 4, Hex(0xE8EEFF), Hex(0x9AA8D0), Hex(0x56648E));
  // The lower wing has the same shape but darker colours, which keeps the light coming from above
  // across the whole craft.
  Plate(c, wing_d, 4, Hex(0xC8D2F0), Hex(0x8290BA), Hex(0x46527A));
  Fill(
      c, 9, 3, 24, 19, [](float x, float y) { return SdSegment(x, y, 12, 5, 17, 17.5f, 0.9f); },
      Hex(0x2E6BFF));
  Fill(
      c, 9, 27, 24, 43, [](float x, float y) { return SdSegment(x, y, 12, 41, 17, 28.5f, 0.9f); },
      Hex(0x2E6BFF));
  Glow(c, 11, 4, 2.2f, Hex(0xFF5060), 1.0f);
  Glow(c, 11, 42, 2.2f, Hex(0x50FFB0), 1.0f);

  // The point pairs run across the line break: 33.6 at the end of this line and 23 at the start of
  // the next are the nose. The hull is painted after the wings so that it covers their roots.
  float hull[] = {8,  20, 14,    17.5f, 24, 17, 31,    20.5f, 33.6f,
                  23, 31, 25.5f, 24,    29, 14, 28.5f, 8,     26};
  Plate(c, hull, 9, Hex(0xFFFFFF), Hex(0xC4D0EA), Hex(0x5C6C96));
  Fill(
      c, 5, 19, 12, 27, [](float x, float y) { return SdBox(x, y, 8.5f, 23, 2.2f, 3.3f, 0.8f); },
      Hex(0x40465E));
  Fill(
      c, 14, 24, 32, 27,
      [](float x, float y) { return SdSegment(x, y, 15, 25.5f, 29.5f, 24.2f, 0.7f); },
      Hex(0x2E6BFF));
  // The canopy is shaded by height alone. The ramp from y 19 to 23 covers nearly all of the
  // ellipse, which spans 18.9 to 23.5.
  PaintShape(
      c, 18, 18, 28, 24, [](float x, float y) { return SdEllipse(x, y, 23.5f, 21.2f, 4.2f, 2.3f); },
      [](float, float y) {
        return Mix(Hex(0xCFFBFF), Hex(0x1E7FB8), Clamp01((y - 19.0f) / 4.0f));
      });
  Fill(
      c, 20, 19, 24, 21, [](float x, float y) { return SdEllipse(x, y, 22.2f, 20.2f, 1.6f, 0.6f); },
      Hex(0xFFFFFF));
}

namespace {

// The counter-shot pose: wings swung forward around a blazing prow.
void DrawCounterPose(Canvas& c) {
  Glow(c, 20, 23, 9, Hex(0xFF7A30, 0.9f), 1.2f);
  // The wing tips lie at x 12 to 17.5, against 8.5 to 13.5 in DrawPlayerShip, while the axis stays
  // at y = 23, so the craft does not jump up or down between the two poses.
  float wing_u[] = {7, 19, 12, 2, 17.5f, 3, 16, 19};
  float wing_d[] = {7, 27, 12, 44, 17.5f, 43, 16, 27};
  Plate(c, wing_u, 4, Hex(0xFFE8D8), Hex(0xC89A9A), Hex(0x7A4A5A));
  Plate(c, wing_d, 4, Hex(0xF0D0C4), Hex(0xB08088), Hex(0x6A3A4A));
  Fill(
      c, 10, 3, 18, 19,
      [](float x, float y) { return SdSegment(x, y, 13.5f, 5, 14.5f, 17.5f, 0.9f); },
      Hex(0xFF4A2A));
  Fill(
      c, 10, 27, 18, 43,
      [](float x, float y) { return SdSegment(x, y, 13.5f, 41, 14.5f, 28.5f, 0.9f); },
      Hex(0xFF4A2A));
  float hull[] = {3, 20, 8, 17.5f, 16, 17, 22, 20, 24.5f, 23, 22, 26, 16, 29, 8, 28.5f, 3, 26};
  Plate(c, hull, 9, Hex(0xFFFFFF), Hex(0xE0C8C8), Hex(0x8A5A6A));
  Glow(c, 2, 23, 3.5f, Hex(0x88E0FF), 1.0f);
  PaintShape(
      c, 10, 18, 20, 24, [](float x, float y) { return SdEllipse(x, y, 15, 21.2f, 3.6f, 2.1f); },
      [](float, float y) {
        return Mix(Hex(0xFFF2C0), Hex(0xE04A10), Clamp01((y - 19.0f) / 4.0f));
      });
  // The prow light comes last because it overlaps the hull's nose, which ends at x = 24.5 here.
  Core(c, 22.5f, 23, 2.3f, Hex(0xFFB040));
}

// The mandara: a lattice disc of rings and petals with see-through gaps.
void DrawMandara(Canvas& c) {
  const float cx = 49, cy = 49;
  Rgba cyan = Hex(0x7FE8FF), vio = Hex(0xB894FF), white = Hex(0xF4FCFF);
  // Petal panes, half see-through (the sheet dithers them into a lace).
  for (int i = 0; i < 12; i++) {
    // Twelve petals stand 30 degrees apart, each centred 29 units from the middle. Petal 3 is at
    // 90 degrees, which puts its centre at (49, 78).
    float a = (float)i * kPi / 6.0f;
    float px = cx + std::cos(a) * 29, py = cy + std::sin(a) * 29;
    auto petal = [&](float x, float y) {
      float dx = x - px, dy = y - py;
      // Turns the offset into the petal's own axes, u pointing outwards and v across it. The
      // single ellipse then serves every petal and spans radius 18 to 40.
      float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
      return SdEllipse(u, v, 0, 0, 11, 4.8f);
    };
    Fill(c, px - 12, py - 12, px + 12, py + 12, petal,
         WithAlpha(Mix(vio, cyan, (i & 1) * 0.6f), 0.5f));
    // Taking the absolute distance and subtracting 0.55 turns the filled shape into a line about
    // 1.1 units wide along its edge. The rings and the hexagram below use the same trick.
    Fill(
        c, px - 13, py - 13, px + 13, py + 13,
        [&](float x, float y) { return std::fabs(petal(x, y)) - 0.55f; }, cyan);
  }
  // w is half the line width, so ring(46.5, 1.1) covers radius 45.4 to 47.6 and stays inside the
  // 98-unit box, whose edge is 49 from the centre.
  auto ring = [&](float r, float w, Rgba col) {
    Fill(
        c, 0, 0, 98, 98, [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - w; },
        col);
  };
  ring(46.5f, 1.1f, white);
  ring(43.5f, 0.5f, cyan);
  ring(17.5f, 0.7f, white);
  // Dashes on the outer band.
  for (int i = 0; i < 48; i++) {
    // The 48 dots are 7.5 degrees apart at radius 40, just where the petal tips end, and are
    // painted over them.
    float a = (float)i * kPi / 24.0f;
    float x = cx + std::cos(a) * 40, y = cy + std::sin(a) * 40;
    Fill(
        c, x - 2, y - 2, x + 2, y + 2, [&](float u, float v) { return SdCircle(u, v, x, y, 1.0f); },
        (i & 1) ? vio : white);
  }
  // Hexagram inside.
  for (int t = 0; t < 2; t++) {
    float pts[6];
    for (int k = 0; k < 3; k++) {
      // The first triangle has corners at -90, 30 and 150 degrees, the second is turned by 60.
      // With y growing downwards, -90 points up.
      float a = -kPi / 2 + (float)t * kPi / 3.0f + (float)k * 2 * kPi / 3;
      pts[2 * k] = cx + std::cos(a) * 15;
      pts[2 * k + 1] = cy + std::sin(a) * 15;
    }
    Fill(
        c, cx - 16, cy - 16, cx + 16, cy + 16,
        [&](float x, float y) { return std::fabs(SdPolygon(x, y, pts, 3)) - 0.6f; }, cyan);
  }
  Glow(c, cx, cy, 7, Hex(0xFFFFFF, 0.9f), 1.5f);
}

// The player's shot: a white-hot bolt in a cyan sheath with a fading tail.
void DrawPlayerShot(Canvas& c) {
  // The layers go from wide and faint to narrow and opaque, with radii 7.5, 4.8 and 2.6. Reversing
  // them would bury the hot centre under the sheath.
  Fill(
      c, 0, 0, 46, 30, [](float x, float y) { return SdSegment(x, y, 8, 15, 38, 15, 7.5f); },
      Hex(0x2A60FF, 0.3f));
  Fill(
      c, 0, 0, 46, 30, [](float x, float y) { return SdSegment(x, y, 12, 15, 40, 15, 4.8f); },
      Hex(0x40C8FF, 0.75f));
  Fill(
      c, 0, 0, 46, 30, [](float x, float y) { return SdSegment(x, y, 2, 11, 22, 13.5f, 0.6f); },
      Hex(0x9AE6FF, 0.8f));
  Fill(
      c, 0, 0, 46, 30, [](float x, float y) { return SdSegment(x, y, 2, 19, 22, 16.5f, 0.6f); },
      Hex(0x9AE6FF, 0.8f));
  // The colour warms to white between x 15 and 35 and the clamp holds it white from there to the
  // tip.
  PaintShape(
      c, 10, 10, 44, 20, [](float x, float y) { return SdSegment(x, y, 15, 15, 41, 15, 2.6f); },
      [](float x, float) { return Mix(Hex(0x9FEFFF), Hex(0xFFFFFF), Clamp01((x - 15) / 20)); });
  Glow(c, 39, 15, 4, Hex(0xFFFFFF), 1.0f);
}

// Small enemy, type 1: a violet pod with a single red eye, fins swept back.
void DrawEnemyPod(Canvas& c) {
  // The exhaust starts at x = 25 and goes down first, so the ball, which reaches x = 26, covers
  // its root.
  Exhaust(c, 25, 17, 5, 2.5f, Hex(0xFF60C0));
  float fin_u[] = {14, 9, 25, 1.5f, 27, 3, 22, 12};
  float fin_d[] = {14, 25, 25, 32.5f, 27, 31, 22, 22};
  Plate(c, fin_u, 4, Hex(0xE0A8FF), Hex(0x8A48C8), Hex(0x4A2080));
  Plate(c, fin_d, 4, Hex(0xC890F0), Hex(0x7A38B8), Hex(0x3A1870));
  Ball(c, 16, 17, 10, Hex(0xF2C8FF), Hex(0x5A1C90));
  // This dark visor needs to lie between the ball and the eye, as it gives the glow something to
  // stand out against.
  Fill(
      c, 3, 10, 20, 24, [](float x, float y) { return SdBox(x, y, 10, 17, 6, 5.5f, 4); },
      Hex(0x1A0C30));
  Core(c, 9.5f, 17, 3.6f, Hex(0xFF3050));
}

// Small enemy, type 2: the wave leader, an amber diamond with spikes.
void DrawEnemyLeader(Canvas& c) {
  Exhaust(c, 25, 17, 5, 2.5f, Hex(0xFFB040));
  // The spikes are painted before the body, which hides their bases and leaves the points showing
  // above and below.
  float spike_u[] = {13, 8, 19, 1, 19, 9};
  float spike_d[] = {13, 26, 19, 33, 19, 25};
  Plate(c, spike_u, 3, Hex(0xFFF0B0), Hex(0xE0A020), Hex(0x905010));
  Plate(c, spike_d, 3, Hex(0xFFE090), Hex(0xD08818), Hex(0x804008));
  float body[] = {2, 17, 15, 5, 27, 17, 15, 29};
  Plate(c, body, 4, Hex(0xFFF4C8), Hex(0xF0A028), Hex(0x8A3C08));
  float inner[] = {8, 17, 15, 11, 21, 17, 15, 23};
  Plate(c, inner, 4, Hex(0x502008), Hex(0x3A1404), Hex(0x200800), 0);
  Core(c, 14, 17, 3.8f, Hex(0xFFE040));
}

// Small enemy, type 3: a green hornet with lace wings and a stinger forward.
void DrawEnemyHornet(Canvas& c) {
  // The half-transparent wings come before the body, so its ellipse covers their inner edges. The
  // opaque lines drawn next keep the wing shape readable once the sheet's dither has punched holes
  // in the fill.
  Fill(
      c, 8, 0, 26, 14, [](float x, float y) { return SdEllipse(x, y, 18, 7.5f, 7.5f, 5.5f); },
      Hex(0xC8FFE8, 0.5f));
  Fill(
      c, 8, 20, 26, 34, [](float x, float y) { return SdEllipse(x, y, 18, 26.5f, 7.5f, 5.5f); },
      Hex(0xC8FFE8, 0.5f));
  Fill(
      c, 8, 0, 26, 14,
      [](float x, float y) { return std::fabs(SdEllipse(x, y, 18, 7.5f, 7.5f, 5.5f)) - 0.5f; },
      Hex(0x60E0A0));
  Fill(
      c, 8, 20, 26, 34,
      [](float x, float y) { return std::fabs(SdEllipse(x, y, 18, 26.5f, 7.5f, 5.5f)) - 0.5f; },
      Hex(0x60E0A0));
  float sting[] = {1, 17, 8, 14.5f, 8, 19.5f};
  Plate(c, sting, 3, Hex(0xFFFFE0), Hex(0xC0C060), Hex(0x606020));
  PaintShape(
      c, 5, 9, 30, 25, [](float x, float y) { return SdEllipse(x, y, 17, 17, 11, 6.5f); },
      [](float x, float y) {
        Rgba base = Mix(Hex(0xB8FF90), Hex(0x1E7030), Clamp01((y - 11) / 12));
        int band = (int)((x - 6) / 4.0f);
        // Bands are 4 units wide counted from x = 6, and odd ones are darkened: x = 19 gives band
        // 3 and is dark, x = 23 gives band 4 and is not. The x > 16 test keeps band 1 from
        // darkening the head around the eye.
        if (x > 16 && (band & 1)) base = Scale(base, 0.55f);
        return base;
      });
  // The ink is added after the body here, so Outline gets a thin band along the edge and not the
  // whole ellipse.
  Outline(
      c, 5, 9, 30, 25,
      [](float x, float y) { return std::fabs(SdEllipse(x, y, 17, 17, 11, 6.5f)) - 0.1f; }, 0.5f,
      InkColour());
  Core(c, 9, 16, 2.8f, Hex(0xFF6020));
}

// Mid-boss, type 4: an armoured gunship with a long cannon.
void DrawMidGunship(Canvas& c) {
  Exhaust(c, 58, 24, 7, 3.5f, Hex(0xFF50B0));
  Exhaust(c, 58, 38, 7, 3.5f, Hex(0xFF50B0));
  float top[] = {20, 20, 34, 4, 54, 4, 62, 18, 50, 24};
  float bot[] = {20, 42, 34, 58, 54, 58, 62, 44, 50, 38};
  Plate(c, top, 5, Hex(0xD8D4F0), Hex(0x7A70A8), Hex(0x3A3060));
  Plate(c, bot, 5, Hex(0xB8B4D8), Hex(0x665C98), Hex(0x2A2050));
  // The barrel reaches from x 2 to 22 and the hull begins at x 14, so painting the hull next hides
  // the breech and makes the cannon look mounted inside.
  Barrel(c, 22, 31, 20, 3);
  float hull[] = {14, 31, 24, 17, 48, 15, 60, 24, 62, 31, 60, 38, 48, 47, 24, 45};
  Plate(c, hull, 8, Hex(0xF0ECFF), Hex(0x8E84C0), Hex(0x342A5C));
  for (int i = 0; i < 3; i++) {
    float x = 30 + i * 9.0f;
    Fill(
        c, x - 2, 18, x + 2, 45, [&](float u, float v) { return SdBox(u, v, x, 31, 0.6f, 12); },
        Hex(0x2A2248));
  }
  Glow(c, 40, 7, 2.5f, Hex(0xFF3080), 1.0f);
  Glow(c, 40, 55, 2.5f, Hex(0xFF3080), 1.0f);
  Core(c, 37, 31, 6.5f, Hex(0xFF2E7A));
}

// Mid-boss, type 5: a tall sentinel with twin guns and a watching eye.
void DrawMidSentinel(Canvas& c) {
  Barrel(c, 16, 12, 13, 2.5f);
  Barrel(c, 16, 50, 13, 2.5f);
  float arm_u[] = {14, 6, 30, 2, 40, 14, 30, 22, 14, 18};
  float arm_d[] = {14, 56, 30, 60, 40, 48, 30, 40, 14, 44};
  Plate(c, arm_u, 5, Hex(0xFFE0C8), Hex(0xB8704A), Hex(0x5A2A18));
  Plate(c, arm_d, 5, Hex(0xF0D0B8), Hex(0xA8603A), Hex(0x4A2010));
  float body[] = {8, 31, 18, 13, 36, 10, 46, 22, 47, 40, 36, 52, 18, 49};
  Plate(c, body, 7, Hex(0xFFF0E0), Hex(0xC08060), Hex(0x4A2418));
  // This flame follows the body because it starts right at the body's back edge and would be
  // partly hidden underneath.
  Exhaust(c, 46, 31, 4, 3, Hex(0xFF9030));
  Fill(
      c, 10, 22, 30, 40, [](float x, float y) { return SdEllipse(x, y, 21, 31, 9, 7.5f); },
      Hex(0x1C0A06));
  // The eye is centred at x = 19 in a socket centred at 21, which makes the sentinel look left,
  // the way its guns point.
  Core(c, 19, 31, 5.5f, Hex(0x30E0FF));
}

// Boss type 6: a towering fortress, a spine of armour decks with guns on its
// face and engine pods at its back.
void DrawFortress(Canvas& c) {
  // Positions are given relative to cx, so the whole tower shifts sideways with it, within the
  // width W.
  const float W = 206, H = 274, cx = 112;
  Fill(
      c, 0, 0, W, H, [&](float x, float y) { return SdSegment(x, y, cx + 6, 3, cx + 6, H - 3, 2); },
      Hex(0x4A4E68));
  Glow(c, cx + 6, 5, 5, Hex(0xFF3040), 1.2f);
  Glow(c, cx + 6, H - 5, 5, Hex(0xFF3040), 1.2f);
  for (int i = 0; i < 3; i++) {
    float y = 60 + i * 77.0f;
    // The flame starts 2 units inside the pod's tip, and the pod is painted over it. The spine in
    // turn covers the pods' front ends.
    Exhaust(c, cx + 78, y, 12, 6, Hex(0xFF7A30));
    float pod[] = {cx + 40, y - 14, cx + 76, y - 10, cx + 80, y, cx + 76, y + 10, cx + 40, y + 14};
    Plate(c, pod, 5, Hex(0xB8BCD8), Hex(0x585E80), Hex(0x1E2038), 1.5f);
  }
  float spine[] = {cx - 40, 24,  cx + 24, 14,  cx + 56, 50,  cx + 62, 137,
                   cx + 56, 224, cx + 24, 260, cx - 40, 250, cx - 56, 137};
  Plate(c, spine, 8, Hex(0xC8CCE0), Hex(0x5E6484), Hex(0x1E2038), 1.5f);
  for (int i = 0; i < 8; i++) {
    float y = 40 + i * 28.0f;
    // The lambda calls its second argument v because y already names the row of this strip. Decks
    // painted later cover the left part of the strips they cross.
    Fill(
        c, cx, y - 2, cx + 50, y + 2,
        [&](float x, float v) { return SdBox(x, v, cx + 30, y, 16, 0.8f); }, Hex(0xFF9A40));
  }
  for (int i = 0; i < 6; i++) {
    float y = 40 + i * 40.0f;
    // A deck is 32 units high and the rows are 40 apart, so 8 units of spine stay visible between
    // neighbours.
    float deck[] = {cx - 78, y + 6, cx - 58, y - 8,  cx + 22, y - 10,
                    cx + 30, y + 6, cx + 22, y + 22, cx - 58, y + 20};
    Plate(c, deck, 6, Hex(0xE8ECFF), Hex(0x7E86A8), Hex(0x262A48), 1.5f);
    Fill(
        c, cx - 60, y + 12, cx + 26, y + 18,
        [&](float x, float v) { return SdSegment(x, v, cx - 54, y + 15, cx + 22, y + 15, 1.2f); },
        Hex(0xC02838));
    Barrel(c, cx - 70, y + 6, 24, 3.2f);
    for (int k = 0; k < 5; k++) {
      float wx = cx - 44 + k * 13.0f;
      Fill(
          c, wx - 3, y, wx + 3, y + 10,
          [&](float u, float v) { return SdBox(u, v, wx, y + 3, 2, 1.2f); }, Hex(0xFFD070));
    }
  }
  // The housing must follow the decks, since it overlaps the two middle ones. The disc painted
  // next is 2 units smaller in radius and leaves this one showing as a rim.
  Fill(
      c, cx - 40, 105, cx + 24, 170,
      [&](float x, float y) { return SdCircle(x, y, cx - 8, 137, 27); }, InkColour());
  PaintShape(
      c, cx - 36, 105, cx + 24, 170,
      [&](float x, float y) { return SdCircle(x, y, cx - 8, 137, 25); },
      [&](float x, float y) {
        float a = std::atan2(y - 137, x - (cx - 8));
        // Gives six bright spokes, 60 degrees apart: k is 1 at 0 degrees and 0 at 30. The whole
        // number 6 also makes the pattern meet without a seam where atan2 jumps from pi to -pi.
        float k = 0.5f + 0.5f * std::cos(a * 6);
        return Mix(Hex(0x3A1020), Hex(0x8A2030), k);
      });
  Core(c, cx - 8, 137, 15, Hex(0xFF2A2A));
}

// Boss type 7: a great crab, carapace and two claws reaching forward.
void DrawCrab(Canvas& c) {
  // s picks the upper (-1) or lower (1) half, and multiplying an offset from y = 103 by it mirrors
  // the legs and arms. For s = 1 the legs end at y 185, 191 and 197, for s = -1 at 21, 15 and 9.
  for (int s = -1; s <= 1; s += 2) {
    float cy = 103 + s * 64.0f;
    for (int k = 0; k < 3; k++) {
      float lx = 120 + k * 16.0f;
      Fill(
          c, 0, 0, 178, 206,
          [&](float x, float y) {
            return SdSegment(x, y, lx, 103 + s * 30.0f, lx + 18, 103 + s * (82.0f + k * 6), 3.2f);
          },
          Hex(0x5A1A20));
    }
    float arm[] = {100, 103 + s * 36.0f, 62, cy - s * 8.0f,
                   48,  cy + s * 14.0f,  92, 103 + s * 52.0f};
    Plate(c, arm, 4, Hex(0xFFB0A0), Hex(0xC04A3A), Hex(0x5A1410), 1.5f);
    // The claw points are offset from cy without s, so both claws keep the same way up instead of
    // being mirrored.
    float claw_a[] = {56, cy - 16, 10, cy - 22, 4, cy - 12, 34, cy - 4, 58, cy + 2};
    float claw_b[] = {58, cy + 2, 18, cy + 8, 8, cy + 18, 40, cy + 22, 62, cy + 14};
    Plate(c, claw_a, 5, Hex(0xFFD0C0), Hex(0xE06048), Hex(0x6A1A10), 1.5f);
    Plate(c, claw_b, 5, Hex(0xF0B8A8), Hex(0xC84A38), Hex(0x5A1208), 1.5f);
    // The joint is drawn last in the pass to cover the place where the arm and both jaws meet.
    Ball(c, 62, cy - 2, 11, Hex(0xFFC8B0), Hex(0x7A2018), 1.5f);
  }
  PaintShape(
      c, 60, 40, 176, 166, [](float x, float y) { return SdEllipse(x, y, 124, 103, 50, 58); },
      [](float x, float y) {
        float t = Clamp01((y - 45) / 116);
        Rgba col = Mix(Hex(0xFFC0A8), Hex(0x5A1410), t);
        // The sine peaks every 17.5 units or so, first near x = 82.7. Only values above 0.92 count
        // as a ridge, which makes dark stripes about 4.5 units wide.
        float ridge = std::fabs(std::sin((x - 74) * 0.18f));
        return Mix(col, Scale(col, 0.6f), ridge > 0.92f ? 0.8f : 0.0f);
      });
  Outline(
      c, 60, 40, 176, 166,
      [](float x, float y) { return std::fabs(SdEllipse(x, y, 124, 103, 50, 58)) - 0.5f; }, 1,
      InkColour());
  float face[] = {78, 80, 108, 70, 108, 136, 78, 126};
  Plate(c, face, 4, Hex(0x6A2020), Hex(0x3A0C10), Hex(0x1A0408), 1.5f);
  Core(c, 88, 88, 6.5f, Hex(0x40FFC0));
  Core(c, 88, 118, 6.5f, Hex(0x40FFC0));
  Core(c, 130, 103, 12, Hex(0xFF6030));
}

// Boss type 8: a long battleship, bow forward, bridge and turrets on deck.
void DrawBattleship(Canvas& c) {
  Exhaust(c, 128, 40, 9, 4, Hex(0x60C0FF));
  Exhaust(c, 128, 52, 9, 4, Hex(0x60C0FF));
  float bridge[] = {70, 34, 78, 8, 104, 6, 112, 34};
  Plate(c, bridge, 4, Hex(0xE0E8FF), Hex(0x7888B0), Hex(0x2A3458), 1.5f);
  for (int k = 0; k < 4; k++) {
    float wx = 82 + k * 7.0f;
    Fill(
        c, wx - 3, 12, wx + 3, 18, [&](float u, float v) { return SdBox(u, v, wx, 15, 2, 1.5f); },
        Hex(0x70E8FF));
  }
  Fill(
      c, 80, 0, 96, 10, [](float x, float y) { return SdSegment(x, y, 90, 7, 90, 1, 0.8f); },
      Hex(0x8088A0));
  Glow(c, 90, 2, 2.5f, Hex(0xFF4040), 1.0f);
  float hull[] = {2, 44, 20, 32, 118, 30, 134, 38, 136, 54, 118, 64, 24, 62};
  // The hull follows the bridge so that the deck line cuts off the bridge's foot.
  Plate(c, hull, 7, Hex(0xF0F4FF), Hex(0x8090B8), Hex(0x202840), 1.5f);
  Fill(
      c, 0, 40, 136, 50, [](float x, float y) { return SdSegment(x, y, 18, 46, 128, 46, 1.2f); },
      Hex(0x2050C0));
  for (int k = 0; k < 8; k++) {
    float px = 30 + k * 11.0f;
    Glow(c, px, 55, 1.8f, Hex(0xFFE080), 1.0f);
  }
  for (int k = 0; k < 3; k++) {
    float tx = 30 + k * 22.0f;
    // The turrets come after the hull so they sit on the deck line, and each barrel starts inside
    // its ball and points to the bow.
    Ball(c, tx, 31, 6, Hex(0xE0E8FF), Hex(0x404A70), 1.0f);
    Barrel(c, tx - 2, 29, 12, 1.8f);
  }
  Barrel(c, 24, 62, 14, 2.4f);
  Core(c, 118, 46, 6, Hex(0xFF3030));
}

// Boss type 9: a great eye within a crown of armoured petals and pods.
void DrawEyeOrb(Canvas& c) {
  const float cx = 79, cy = 86;
  for (int i = 0; i < 8; i++) {
    // The extra pi / 8 turns the crown by 22.5 degrees, so gaps and not petals face straight left,
    // right, up and down.
    float a = (float)i * kPi / 4.0f + kPi / 8;
    float tip = 74;
    float p[] = {cx + std::cos(a - 0.3f) * 44, cy + std::sin(a - 0.3f) * 44,
                 cx + std::cos(a) * tip,       cy + std::sin(a) * tip,
                 cx + std::cos(a + 0.3f) * 44, cy + std::sin(a + 0.3f) * 44};
    Plate(c, p, 3, Hex(0xF0D8FF), Hex(0x9060C0), Hex(0x381860), 1.5f);
    Ball(c, cx + std::cos(a) * 64, cy + std::sin(a) * 64, 7, Hex(0xFFE0FF), Hex(0x6A2A90));
    Core(c, cx + std::cos(a) * 64, cy + std::sin(a) * 64, 2.5f, Hex(0xFF60C0));
  }
  // The ink ring spans radius 44 to 50 and hides the petals' inner corners at 44. The gold ring
  // over it spans 45 to 49, leaving a dark line on both sides.
  Fill(
      c, 0, 0, 154, 178,
      [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 47)) - 3; }, InkColour());
  PaintShape(
      c, 0, 0, 154, 178,
      [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 47)) - 2; },
      [&](float x, float y) {
        float a = std::atan2(y - cy, x - cx);
        // Adding 4 pi keeps the fmod argument positive without moving the pattern of 15-degree
        // light and dark blocks. At -10 degrees the remainder is 20, so the block is dark; without
        // the shift it would be -10 and wrongly light.
        return std::fmod(a + 4 * kPi, kPi / 6) < kPi / 12 ? Hex(0xFFE070) : Hex(0xB07010);
      });
  Ball(c, cx, cy, 42, Hex(0xFFFFFF), Hex(0x9090B8), 1.5f);
  // The iris is centred 6 units left of the ball, the pupil 8 and the glint 16, so the eye gazes
  // left.
  PaintShape(
      c, cx - 30, cy - 30, cx + 30, cy + 30,
      [&](float x, float y) { return SdCircle(x, y, cx - 6, cy, 24); },
      [&](float x, float y) {
        float d = std::sqrt((x - cx + 6) * (x - cx + 6) + (y - cy) * (y - cy)) / 24;
        float a = std::atan2(y - cy, x - cx + 6);
        Rgba col = Mix(Hex(0xFF6040), Hex(0x800818), d);
        return Mix(col, Hex(0x400008), 0.35f * (0.5f + 0.5f * std::sin(a * 14)));
      });
  Fill(
      c, cx - 20, cy - 16, cx + 8, cy + 16,
      [&](float x, float y) { return SdEllipse(x, y, cx - 8, cy, 6, 13); }, Hex(0x0A0004));
  Fill(
      c, cx - 26, cy - 20, cx, cy,
      [&](float x, float y) { return SdCircle(x, y, cx - 16, cy - 10, 4.5f); },
      Hex(0xFFFFFF, 0.9f));
}

// Boss type 10: a totem of three masked segments with cannons in each mouth.
void DrawTotem(Canvas& c) {
  Fill(
      c, 0, 0, 90, 134, [](float x, float y) { return SdSegment(x, y, 58, 6, 58, 128, 5); },
      Hex(0x3A2A20));
  for (int i = 0; i < 3; i++) {
    float y = 24 + i * 43.0f;
    // A mask spans y - 22 to y + 20 and the rows are 43 apart, so a narrow gap between masks lets
    // the pole show.
    float mask[] = {18, y, 30, y - 20, 70, y - 22, 84, y, 70, y + 20, 30, y + 20};
    Rgba hi = i == 1 ? Hex(0xFFF0A0) : Hex(0xB0FFD0);
    Rgba mid = i == 1 ? Hex(0xC88A20) : Hex(0x2A9A70);
    Rgba lo = i == 1 ? Hex(0x5A3008) : Hex(0x0A3A28);
    Plate(c, mask, 6, hi, mid, lo, 1.5f);
    Barrel(c, 24, y + 8, 20, 2.6f);
    Fill(
        c, 24, y - 14, 48, y + 14,
        [&](float x, float v) { return SdBox(x, v, 36, y + 8, 10, 3.5f, 1.5f); }, Hex(0x140804));
    Core(c, 34, y - 6, 4.2f, Hex(0xFF3A20));
    Core(c, 52, y - 8, 3.4f, Hex(0xFF3A20));
    // The scar takes a darker shade of the mask's own lo colour, so it matches both the amber
    // middle mask and the green ones.
    Fill(
        c, 60, y - 18, 84, y + 18,
        [&](float x, float v) { return SdSegment(x, v, 66, y - 12, 78, y, 1.2f); },
        Scale(lo, 0.7f));
  }
  Glow(c, 58, 4, 4, Hex(0x60FFC0), 1.0f);
  Glow(c, 58, 130, 4, Hex(0x60FFC0), 1.0f);
}

}  // namespace

// Claims the player, shot, mandara, enemy and boss records.
bool PaintShips(int code, Canvas& c) {
  // The boss codes do not follow the type order: types 6 to 10 are 34, 33, 32, 36 and 35. A code
  // missing here returns false with the canvas untouched.
  switch (code) {
    case 140:
    case 141:
    case 142:
      // Codes 140 to 142 become flame frames 0 to 2, so these three must stay consecutive.
      DrawPlayerShip(c, code - 140);
      return true;
    case 143:
      DrawCounterPose(c);
      return true;
    case 144:
      DrawMandara(c);
      return true;
    case 145:
      DrawPlayerShot(c);
      return true;
    case 44:
      DrawEnemyPod(c);
      return true;
    case 45:
      DrawEnemyLeader(c);
      return true;
    case 46:
      DrawEnemyHornet(c);
      return true;
    case 47:
      DrawMidGunship(c);
      return true;
    case 48:
      DrawMidSentinel(c);
      return true;
    case 34:
      DrawFortress(c);
      return true;
    case 33:
      DrawCrab(c);
      return true;
    case 32:
      DrawBattleship(c);
      return true;
    case 36:
      DrawEyeOrb(c);
      return true;
    case 35:
      DrawTotem(c);
      return true;
    default:
      return false;
  }
}
