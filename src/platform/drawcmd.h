// The drawing commands the public drawing calls (blit.h, sprite.h,
// columns.h, font.h) make, one maker for each kind, each clipped once and
// handed to the draw list; and the choice of kernel for a picture of a slot
// and for a plain sprite. A public call picks one of these and never goes
// through another public call.
#pragma once

#include <SDL.h>

// A copy of a w x h rectangle of src at (src_x, src_y) to (x, y) of the
// drawing target, shifted by the display offset, mirrored by flip
// (DRAW_FLIP_X, DRAW_FLIP_Y), clipped to the source and the target's clip
// rectangle.
void SubmitCopy(const SDL_Surface* src, int x, int y, int src_x, int src_y, int w, int h, int flip);
// n such copies, copy k at (x + step * k, y), in that order.
void SubmitCopies(const SDL_Surface* src, int x, int y, int src_x, int src_y, int w, int h,
                  int step, int n);
// The blend of a w x h rectangle of src onto dst at (dx, dy), mirrored by
// flip, and the mosaic of one: clipped to both surfaces (not to the clip
// rectangle), kept with the frame's drawing when dst is the drawing target,
// else drawn at once.
void SubmitBlend(const SDL_Surface* src, SDL_Surface* dst, long long dx, long long dy, int sx,
                 int sy, int w, int h, float fr, float fg, float fb, float fa, int flip);
void SubmitMosaic(const SDL_Surface* src, SDL_Surface* dst, long long dx, long long dy, int sx,
                  int sy, int w, int h, int cell);
// A rectangle of src with its top-left at (x, y) of the drawing target,
// shifted by the display offset, as the sprite rules draw it: a mosaic of
// mosaic x mosaic cells while mosaic is above 1, else a copy when colour is
// white (0xFFFFFF, red in the low byte) and alpha above 254, else the blend
// of that tint and opacity. Flip is honoured when 1, 2 or 3.
void SubmitPicture(const SDL_Surface* src, int x, int y, int src_x, int src_y, int w, int h,
                   int alpha, int flip, int colour, int mosaic);
// A sprite of the table drawn plain with its top-left at (x, y), copies
// times step pixels apart: by its prepared runs where it has them, else as
// rectangle copies.
void SubmitPlainSprite(int code, int x, int y, int w, int h, int copies, int step);
