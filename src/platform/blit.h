// Rectangle copies from the surface slots onto the drawing target.
#pragma once

void BltRect(int slot, int x, int y, int src_x, int src_y, int w, int h);
// The same rectangle n times in a row, copy k at (x + step * k, y), exactly
// as n BltRect calls in that order would draw it.
void BltRectRepeat(int slot, int x, int y, int src_x, int src_y, int w, int h, int step, int n);
// BltRect mirrored as the sprite rules mirror a picture: flip 1 left to
// right, 2 top to bottom, 3 both (column i of the target takes source
// column src_x + w - 1 - i, and so on).
void CopyFromSlot(int slot, int x, int y, int src_x, int src_y, int w, int h, int flip);
