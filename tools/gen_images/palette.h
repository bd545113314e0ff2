// The 8-bit display palette, fitted to the colours of the sprite sheets.
#pragma once

#include <cstdint>

#include "common/imagefile.h"

// 256 colours: entry 0 black (the cleared screen), entry 1 pure green (the
// see-through key, which no other colour may take), and 254 colours fitted to
// the sheets' visible pixels by median cut refined with k-means, weighted by
// how often each colour appears. The same sheets always give the same palette.
void FitPalette(const Rgb8Image* sheets, int sheet_count, uint8_t pal[256][3]);
