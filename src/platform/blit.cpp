// The rectangle copies from the surface slots: each builds one drawing
// command, clipped once, for the draw list.
#include "platform/blit.h"

#include "platform/drawcmd.h"
#include "platform/surface.h"

// A copy of a w x h rectangle of a slot to (x, y) of the drawing target,
// shifted by the display offset and mirrored by flip, clipped to the source
// and the target's clip rectangle.
void CopyFromSlot(int slot, int x, int y, int src_x, int src_y, int w, int h, int flip) {
  SubmitCopy(SlotSurface(slot), x, y, src_x, src_y, w, h, flip);
}

// Copies a rectangle of a slot to the drawing target, shifted by the display offset.
void BltRect(int slot, int x, int y, int src_x, int src_y, int w, int h) {
  SubmitCopy(SlotSurface(slot), x, y, src_x, src_y, w, h, 0);
}

void BltRectRepeat(int slot, int x, int y, int src_x, int src_y, int w, int h, int step, int n) {
  SubmitCopies(SlotSurface(slot), x, y, src_x, src_y, w, h, step, n);
}
