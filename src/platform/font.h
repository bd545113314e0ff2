// Text and numbers in the bitmap font.
#pragma once

#include "platform/fontsheet.h"

void DarwFont(const char* text, int x, int y, int centre);
// width only matters when centre is set, moving x left 9 pixels per character; it never limits the
// digits.
void DrawNumer(int value, int width, int x, int y, int zero_fill, int centre);
void BltTextImage(const char* text, int cells_per_row, int x, int y, int slot, int grid_x,
                  int grid_y, int cell_w, int cell_h, int advance, int advance_factor);
// No minus sign is drawn, and 1234 with digits 2 shows 34.
void BltNumericImage(int value, int digits, int x, int y, int slot, int digit_x, int digit_y,
                     int cell_w, int cell_h, int advance, int zero_fill);
