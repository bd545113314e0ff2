// The game's own blocky pixel font: 7 x 7 hand-drawn glyphs, drawn at any integer
// scale with a dark outline and a drop shadow, onto the font sheet and into pictures.
#pragma once

#include <cstdint>

#include "common/raster.h"

enum { GLYPH_DOTS = 7 };

struct FontStyle {
  Rgba top;       // body colour at the top of the letters
  Rgba bottom;    // body colour at the bottom
  Rgba outline;   // the dark rim
  Rgba shadow;    // drop shadow, alpha 0 for none
  int outline_w;  // rim width in pixels
  int shadow_d;   // shadow offset in pixels
};

// The 7 rows (bit 6 = leftmost dot) of a character's glyph, or nullptr if the
// font cannot show it. Lower-case o, x, s, t are the four button symbols.
const uint8_t* GlyphRows(char ch);
FontStyle FontStyleGame();
// Body colour override for the symbol glyphs (circle red, cross blue, ...).
bool SymbolColour(char ch, Rgba* top, Rgba* bottom);

// Draws one glyph with its top-left dot at pixel (x, y); the canvas transform is ignored.
void DrawGlyph(Canvas& c, int x, int y, char ch, int scale, const FontStyle& st);
// Writes text left to right, advance pixels per character (blanks keep their place).
void DrawText(Canvas& c, int x, int y, const char* text, int scale, int advance,
              const FontStyle& st);
// Writes text centred on x.
void DrawTextCentred(Canvas& c, int x, int y, const char* text, int scale, int advance,
                     const FontStyle& st);
