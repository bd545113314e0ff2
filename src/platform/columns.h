// Column pictures: hundreds of one-pixel columns of a slot side by side,
// each at its own height (the title's wobble, the melting play background).
#pragma once

// n adjacent one-pixel columns of a slot, column i (source x src_x + i) drawn
// at (x + i, ys[i]) exactly as a white, opaque BltFunction of that column
// would; columns whose y is COLUMN_SKIP are not drawn.
enum { COLUMN_SKIP = -2147483647 - 1 };
void BltColumns(int slot, int x, const int* ys, int src_x, int src_y, int n, int h);
