// Column pictures, as one drawing command.
#include "platform/columns.h"

#include "platform/drawcmd.h"
#include "platform/drawlist.h"
#include "platform/sprite.h"
#include "platform/surface.h"

// Hundreds of one-pixel columns side by side as one command, drawn row by
// row of the target. Each column is clipped as BltRect clips it. The mosaic,
// other pixel formats and drawing into the slot itself go column by column,
// each a white, opaque picture of the column.
void BltColumns(int slot, int x, const int* ys, int src_x, int src_y, int n, int h) {
  SDL_Surface* src = SlotSurface(slot);
  if (!src || !g_screen || n <= 0 || h <= 0) return;
  if (g_Mozaike > 1 || n > DRAW_COLUMNS_MAX || PlainDraw() || !SameXrgb32(src, g_screen)) {
    for (int i = 0; i < n; ++i) {
      if (ys[i] == COLUMN_SKIP) continue;
      SubmitPicture(src, x + i, ys[i], src_x + i, src_y, 1, h, 255, 0, 0xffffff, g_Mozaike);
    }
    return;
  }
  ColumnRows* cols = ReserveColumnRows(n);
  const SDL_Rect& clip = g_screen->clip_rect;
  const long long bx0 = clip.x, by0 = clip.y, bx1 = bx0 + clip.w, by1 = by0 + clip.h;
  const long long spitch = src->pitch;
  long long lo = 0, hi = 0, first = n, last = 0;
  for (int i = 0; i < n; ++i) {
    cols[i] = {0, 0, 0};
    if (ys[i] == COLUMN_SKIP) continue;
    const long long sx = static_cast<long long>(src_x) + i;
    const long long dx = static_cast<long long>(x) + i + disp_offset_x;
    if (sx < 0 || sx >= src->w || dx < bx0 || dx >= bx1) continue;
    long long sy = src_y, ch = h, dy = static_cast<long long>(ys[i]) + disp_offset_y;
    if (sy < 0) {
      dy -= sy;
      ch += sy;
      sy = 0;
    }
    if (sy + ch > src->h) ch = src->h - sy;
    if (dy < by0) {
      sy += by0 - dy;
      ch -= by0 - dy;
      dy = by0;
    }
    if (dy + ch > by1) ch = by1 - dy;
    if (ch <= 0) continue;
    cols[i] = {static_cast<int>(dy), static_cast<int>(dy + ch), (sy - dy) * spitch + sx * 4};
    if (first > i) first = i;
    last = i + 1;
    if (lo == hi || dy < lo) lo = dy;
    if (dy + ch > hi) hi = dy + ch;
  }
  if (first >= last) return;
  // Rows are the target's own here: the rectangle starts at row 0.
  DrawCmd c = {};
  c.kind = DRAW_COLUMNS;
  c.src = src;
  c.cols = cols;
  c.dx = static_cast<int>(static_cast<long long>(x) + disp_offset_x);
  c.dy = 0;
  c.w = n;
  c.h = static_cast<int>(hi);
  c.i0 = static_cast<int>(first);
  c.i1 = static_cast<int>(last);
  c.j0 = static_cast<int>(lo);
  c.j1 = static_cast<int>(hi);
  SubmitDraw(c, g_screen);
}
