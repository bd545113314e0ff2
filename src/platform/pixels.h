// The drawing kernels: one drawing command type and the pure kernels that
// carry it out, the only code that draws the game's pictures (the frame's
// enlargement, the 8-bit conversion of a loaded picture and the single-pixel
// calls write pixels of their own). A command is clipped once, when it is made;
// carrying it out for rows [y0, y1) of the target writes only those rows,
// and reads only its source and the target pixels it writes. So a list of
// commands drawn band by band gives the picture drawing each at once gives.
#pragma once

#include <SDL.h>

#include <cstdint>

enum DrawKind : uint8_t {
  DRAW_COPY,     // a rectangle of a surface, colour key honoured, maybe mirrored
  DRAW_RUNS,     // a sprite by its prepared runs of visible pixels
  DRAW_COLUMNS,  // one-pixel columns of a surface, each at its own height
  DRAW_FILL,     // one colour
  DRAW_BLEND,    // tint and opacity over the target, pure green left out, maybe mirrored
  DRAW_MOSAIC,   // blocks painted from samples of a surface
};

enum { DRAW_FLIP_X = 1, DRAW_FLIP_Y = 2 };

// A one-pixel column of a columns command: target rows [top, end), and the
// source pixel of target row y at byte `from + y * source pitch`.
struct ColumnRows {
  int top, end;
  long long from;
};

// A sprite as prepared runs of visible pixels (spriteruns.h prepares them):
// each row from its first visible pixel to its last, in the form the copy
// writes them, the pixels left out marked by kRunSkip.
struct SpriteRunRow {
  int lo, hi;  // the visible pixels of the row lie in columns [lo, hi)
  int at;      // column lo is px[at]
  int solid;   // no pixel in [lo, hi) is left out: the row hides what lies under it
};

struct SpriteRuns {
  int w, h;
  const SpriteRunRow* rows;  // h of them
  const Uint32* px;
};

// The mark of a pixel a sprite leaves as it is (visible pixels never have it).
const Uint32 kRunSkip = 0x80000000u;

struct DrawCmd {
  uint8_t kind;
  uint8_t flip;            // DRAW_FLIP_X / DRAW_FLIP_Y
  const SDL_Surface* src;  // copy, columns, blend, mosaic
  const SpriteRuns* runs;  // runs
  const ColumnRows* cols;  // columns: one per column of the rectangle
  int dx, dy;              // where the rectangle's pixel (0, 0) lands on the target
  int sx, sy;              // the rectangle's top-left in the source
  int w, h;                // the rectangle
  int i0, i1, j0, j1;      // the columns and rows of it that are drawn
  int cell;                // mosaic cell size
  int copies, step;        // runs: that many copies side by side, step apart (w spans them all)
  Uint32 colour;           // fill: the raw pixel value
  float fr, fg, fb, fa;    // blend: tint and opacity
};

// Built with TESSAROON_PLAIN_DRAW, copies go through SDL's blits, fills
// through SDL_FillRect and blends through the scalar blend, and no sprite is
// drawn by its prepared runs nor columns as one command; the mosaic has only
// its one loop either way.
inline bool PlainDraw() {
#if defined(TESSAROON_PLAIN_DRAW)
  return true;
#else
  return false;
#endif
}

// Clips a command's rectangle (dx, dy, sx, sy, w, h, flip set; x and y may
// lie far outside) to its source and to the box [bx0, bx1) x [by0, by1) of
// the target, filling in i0..j1. False when nothing of it is drawn. Columns
// are clipped per column by their maker; a mosaic by the source as it is;
// prepared runs lie inside their sheet already.
bool ClipCmd(DrawCmd* c, long long x, long long y, long long bx0, long long by0, long long bx1,
             long long by1);

// ClipCmd with the box of t's clip rectangle.
bool ClipToClipRect(DrawCmd* c, long long x, long long y, const SDL_Surface* t);

// The target rows a command may write: [DrawTop, DrawBottom).
int DrawTop(const DrawCmd& c);
int DrawBottom(const DrawCmd& c);

// Carries out a command for target rows [y0, y1).
void RunCmd(const DrawCmd& c, SDL_Surface* t, int y0, int y1);

// Whether src and t are two different unlocked surfaces of one 32-bit
// 0x00RRGGBB format without alpha: the pair the copy loops, the prepared
// runs and the column commands of this file draw; any other pair of a copy
// is drawn by SDL's blit.
bool SameXrgb32(const SDL_Surface* src, const SDL_Surface* t);

// The colour-key rule of every copy: a source word equal to the key is left
// out; any other is written with its top byte cleared, as SDL writes it.
inline bool KeyedOut(Uint32 v, Uint32 key) {
  return v == key;
}
inline Uint32 KeyedPixel(Uint32 v) {
  return v & 0x00ffffffu;
}

// A row of a picture file's 24-bit pixels (blue, green, red) as 32-bit
// 0x00RRGGBB words, as SDL converts them to that display format.
void Bgr24ToXrgb32(const Uint8* in, Uint32* out, int n);

// Raw pixel access by bytes per pixel; the caller checks bounds and locks.
Uint32 ReadRawPixel(const Uint8* p, int bpp);
void WriteRawPixel(Uint8* p, int bpp, Uint32 v);

// Row y of a 32-bit surface, from column x.
inline const Uint32* PixelRow32(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                         static_cast<long>(y) * s->pitch) +
         x;
}
