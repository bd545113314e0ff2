// The picture painters of the asset generator. Each paints one record of the
// sprite table into a canvas of the record's size (transparent to start with).
#pragma once

#include "common/font.h"
#include "common/raster.h"

// Paints sprite `code` into c (already sized to the record, fully transparent).
void PaintRecord(int code, Canvas& c);

// Painters by family (art_*.cpp); each returns false for numbers it does not own.
bool PaintShips(int code, Canvas& c);
bool PaintEffects(int code, Canvas& c);
bool PaintBackdrop(int code, Canvas& c);
bool PaintHud(int code, Canvas& c);
bool PaintPictures(int code, Canvas& c);

// Shared pieces the pictures reuse at other sizes.
void DrawPlayerShip(Canvas& c, int frame);  // design box 34 x 46
void DrawStarSky(Canvas& c, uint32_t seed, Rgba top, Rgba bottom, int stars);
void DrawSkyline(Canvas& c, float base_y, float height, uint32_t seed, Rgba body, Rgba window,
                 float window_chance);
// A sprite painted on its own canvas (its record size) for use inside pictures.
void PaintStandalone(int code, Canvas& out);
// Copies a painted sprite centred at pixel (cx, cy) of a picture.
void StampSprite(Canvas& dst, int code, int cx, int cy);
// A panel of dithered darkness behind text lines.
void DarkBand(Canvas& c, int x0, int y0, int x1, int y1, float strength);

// Outline colour shared by every sprite of the play scene.
Rgba InkColour();

// A font glyph stretched to a box (used columns only), as a distance field.
struct FitGlyph {
  const uint8_t* rows = nullptr;
  int c0 = 0, c1 = 6;
  float x0 = 0, y0 = 0, dw = 1, dh = 1;
};
FitGlyph Fit(char ch, float x0, float y0, float w, float h);
float GlyphSdf(const FitGlyph& f, float x, float y);
