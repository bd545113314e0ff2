// The rectangle copies from the surface slots: each builds one drawing
// command, clipped once, for the draw list.
#include "platform/blit.h"

#include "platform/drawlist.h"
#include "platform/surface.h"

// A copy of a w x h rectangle of a slot to (x, y) of the drawing target,
// shifted by the display offset and mirrored by flip, clipped to the source
// and the target's clip rectangle.
void CopyFromSlot(int slot, int x, int y, int src_x, int src_y, int w, int h, int flip) {
  SDL_Surface* src = SlotSurface(slot);
  if (!src || !g_screen || w <= 0 || h <= 0) return;
  DrawCmd c = {};
  c.kind = DRAW_COPY;
  c.flip = static_cast<uint8_t>(flip & (DRAW_FLIP_X | DRAW_FLIP_Y));
  c.src = src;
  c.sx = src_x;
  c.sy = src_y;
  c.w = w;
  c.h = h;
  if (ClipToClipRect(&c, static_cast<long long>(x) + disp_offset_x,
                     static_cast<long long>(y) + disp_offset_y, g_screen))
    SubmitDraw(c, g_screen);
}

// Copies a rectangle of a slot to the drawing target, shifted by the display offset.
void BltRect(int slot, int x, int y, int src_x, int src_y, int w, int h) {
  CopyFromSlot(slot, x, y, src_x, src_y, w, h, 0);
}

void BltRectRepeat(int slot, int x, int y, int src_x, int src_y, int w, int h, int step, int n) {
  for (int k = 0; k < n; ++k)
    BltRect(slot, static_cast<int>(x + static_cast<long long>(step) * k), y, src_x, src_y, w, h);
}
