// The drawing commands of the public drawing calls, and the choice of kernel.
#include "platform/drawcmd.h"

#include <climits>

#include "platform/charcode.h"
#include "platform/drawlist.h"
#include "platform/spriteruns.h"
#include "platform/surface.h"

namespace {

// A command of the kind that draws the w x h rectangle of src at (sx, sy),
// mirrored by flip.
DrawCmd SourceCmd(DrawKind kind, const SDL_Surface* src, int sx, int sy, int w, int h, int flip) {
  DrawCmd c = {};
  c.kind = kind;
  c.flip = static_cast<uint8_t>(flip & (DRAW_FLIP_X | DRAW_FLIP_Y));
  c.src = src;
  c.sx = sx;
  c.sy = sy;
  c.w = w;
  c.h = h;
  return c;
}

// A command placed at (x, y) of the drawing target shifted by the display
// offset, clipped to its clip rectangle, for the draw list.
void SubmitAt(DrawCmd* c, int x, int y) {
  if (ClipToClipRect(c, static_cast<long long>(x) + disp_offset_x,
                     static_cast<long long>(y) + disp_offset_y, g_screen))
    SubmitDraw(*c, g_screen);
}

// A command placed at (dx, dy) of dst, clipped to both surfaces: kept with
// the frame's drawing when dst is the drawing target, else drawn at once.
void SubmitOnto(DrawCmd* c, SDL_Surface* dst, long long dx, long long dy) {
  if (!ClipCmd(c, dx, dy, 0, 0, dst->w, dst->h)) return;
  if (dst == g_screen)
    SubmitDraw(*c, dst);
  else
    DrawNow(*c, dst);
}

}  // namespace

void SubmitCopy(const SDL_Surface* src, int x, int y, int src_x, int src_y, int w, int h,
                int flip) {
  if (!src || !g_screen || w <= 0 || h <= 0) return;
  DrawCmd c = SourceCmd(DRAW_COPY, src, src_x, src_y, w, h, flip);
  SubmitAt(&c, x, y);
}

void SubmitCopies(const SDL_Surface* src, int x, int y, int src_x, int src_y, int w, int h,
                  int step, int n) {
  for (int k = 0; k < n; ++k)
    SubmitCopy(src, static_cast<int>(x + static_cast<long long>(step) * k), y, src_x, src_y, w, h,
               0);
}

void SubmitBlend(const SDL_Surface* src, SDL_Surface* dst, long long dx, long long dy, int sx,
                 int sy, int w, int h, float fr, float fg, float fb, float fa, int flip) {
  if (!src || !dst || w <= 0 || h <= 0) return;
  DrawCmd c = SourceCmd(DRAW_BLEND, src, sx, sy, w, h, flip);
  c.fr = fr;
  c.fg = fg;
  c.fb = fb;
  c.fa = fa;
  SubmitOnto(&c, dst, dx, dy);
}

void SubmitMosaic(const SDL_Surface* src, SDL_Surface* dst, long long dx, long long dy, int sx,
                  int sy, int w, int h, int cell) {
  if (!src || !dst || cell <= 0 || w <= 0 || h <= 0) return;
  DrawCmd c = SourceCmd(DRAW_MOSAIC, src, sx, sy, w, h, 0);
  c.cell = cell;
  SubmitOnto(&c, dst, dx, dy);
}

// A mirrored picture is one command that reads its source columns or rows in
// reverse, the same pixels as copies of single columns, rows or pixels in
// reverse order.
void SubmitPicture(const SDL_Surface* src, int x, int y, int src_x, int src_y, int w, int h,
                   int alpha, int flip, int colour, int mosaic) {
  if (!src || !g_screen) return;
  const long long dx = static_cast<long long>(x) + disp_offset_x;
  const long long dy = static_cast<long long>(y) + disp_offset_y;
  if (mosaic > 1) {
    SubmitMosaic(src, g_screen, dx, dy, src_x, src_y, w, h, mosaic);
    return;
  }
  const int mirror = flip == 1 || flip == 2 || flip == 3 ? flip : 0;
  if (colour == 16777215 && alpha > 254) {
    SubmitCopy(src, x, y, src_x, src_y, w, h, mirror);
    return;
  }
  const float fr = static_cast<float>(colour & 255) / 255;
  const float fg = static_cast<float>((colour >> 8) & 255) / 255;
  const float fb = static_cast<float>((colour >> 16) & 255) / 255;
  const float fa = static_cast<float>(alpha) / 255;
  SubmitBlend(src, g_screen, dx, dy, src_x, src_y, w, h, fr, fg, fb, fa, mirror);
}

void SubmitPlainSprite(int code, int x, int y, int w, int h, int copies, int step) {
  const CharCode& c = g_CharCodeData[code];
  const SDL_Surface* sheet = SlotSurface(c.sheet);
  const SpriteRuns* runs = w == c.width && h == c.height && g_screen && sheet != g_screen
                               ? SpriteRunsOf(code, sheet)
                               : nullptr;
  const long long width = static_cast<long long>(copies - 1) * step + w;
  if (!runs || !SameXrgb32(sheet, g_screen) || width > INT_MAX / 2) {
    SubmitCopies(sheet, x, y, c.src_x, c.src_y, w, h, step, copies);
    return;
  }
  DrawCmd d = SourceCmd(DRAW_RUNS, sheet, c.src_x, c.src_y, static_cast<int>(width), h, 0);
  d.runs = runs;
  d.copies = copies;
  d.step = step;
  SubmitAt(&d, x, y);
}
