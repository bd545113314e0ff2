// The rectangle copies from the surface slots: each builds one drawing
// command, clipped once, for the draw list.
#include "platform/function.h"

namespace {

bool ValidSlot(int slot) {
  return slot >= 0 && slot < BITMAP_NUM;
}

// The drawing target's clip rectangle as a box [x0, x1) x [y0, y1).
struct Box {
  long long x0, y0, x1, y1;
};
Box ClipBox(const SDL_Surface* t) {
  const SDL_Rect& c = t->clip_rect;
  return {c.x, c.y, static_cast<long long>(c.x) + c.w, static_cast<long long>(c.y) + c.h};
}

}  // namespace

// A copy of a w x h rectangle of a slot to (x, y) of the drawing target,
// shifted by the display offset and mirrored by flip, clipped to the source
// and the target's clip rectangle.
void CopyFromSlot(int slot, int x, int y, int src_x, int src_y, int w, int h, int flip) {
  if (!ValidSlot(slot) || !SlotSurface(slot) || !g_screen || w <= 0 || h <= 0) return;
  DrawCmd c = {};
  c.kind = DRAW_COPY;
  c.flip = static_cast<uint8_t>(flip & (DRAW_FLIP_X | DRAW_FLIP_Y));
  c.src = SlotSurface(slot);
  c.sx = src_x;
  c.sy = src_y;
  c.w = w;
  c.h = h;
  const Box b = ClipBox(g_screen);
  if (ClipCmd(&c, static_cast<long long>(x) + disp_offset_x,
              static_cast<long long>(y) + disp_offset_y, b.x0, b.y0, b.x1, b.y1))
    SubmitDraw(c);
}

// Copies a rectangle of a slot to the drawing target, shifted by the display offset.
void BltRect(int slot, int x, int y, int src_x, int src_y, int w, int h) {
  CopyFromSlot(slot, x, y, src_x, src_y, w, h, 0);
}

void BltRectRepeat(int slot, int x, int y, int src_x, int src_y, int w, int h, int step, int n) {
  for (int k = 0; k < n; ++k)
    BltRect(slot, static_cast<int>(x + static_cast<long long>(step) * k), y, src_x, src_y, w, h);
}

// The column pictures (the title's wobble, the melting play background):
// hundreds of one-pixel columns side by side, as one command drawn row by
// row of the target. Each column is clipped as BltRect clips it. The mosaic,
// other pixel formats and drawing into the slot itself go column by column
// through BltFunction.
void BltColumns(int slot, int x, const int* ys, int src_x, int src_y, int n, int h) {
  if (!ValidSlot(slot) || !SlotSurface(slot) || !g_screen || n <= 0 || h <= 0) return;
  SDL_Surface* src = SlotSurface(slot);
  if (g_Mozaike > 1 || n > DRAW_COLUMNS_MAX || PlainDraw() || !FastPair(src, g_screen)) {
    for (int i = 0; i < n; ++i) {
      if (ys[i] == COLUMN_SKIP) continue;
      BltFunction(slot, x + i, ys[i], src_x + i, src_y, 1, h, 1.0f, 1.0f, 0, 255, 255, 255, 255,
                  0.0f, 0, 0);
    }
    return;
  }
  ColumnRows* cols = DrawColumnRows(n);
  const Box b = ClipBox(g_screen);
  const long long spitch = src->pitch;
  long long lo = 0, hi = 0, first = n, last = 0;
  for (int i = 0; i < n; ++i) {
    cols[i] = {0, 0, 0};
    if (ys[i] == COLUMN_SKIP) continue;
    const long long sx = static_cast<long long>(src_x) + i;
    const long long dx = static_cast<long long>(x) + i + disp_offset_x;
    if (sx < 0 || sx >= src->w || dx < b.x0 || dx >= b.x1) continue;
    long long sy = src_y, ch = h, dy = static_cast<long long>(ys[i]) + disp_offset_y;
    if (sy < 0) {
      dy -= sy;
      ch += sy;
      sy = 0;
    }
    if (sy + ch > src->h) ch = src->h - sy;
    if (dy < b.y0) {
      sy += b.y0 - dy;
      ch -= b.y0 - dy;
      dy = b.y0;
    }
    if (dy + ch > b.y1) ch = b.y1 - dy;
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
  SubmitDraw(c);
}
