// Drawing in bands of rows (see BeginBandedDraw): the parts the blend and the
// mosaic in sprite.cpp take part with.
#pragma once

#include <SDL.h>

// On between BeginBandedDraw and EndBandedDraw, off while the kept drawing runs.
extern bool g_band_recording;
// The target rows the drawing running now on this thread may touch, [lo, hi).
extern thread_local long long g_band_lo, g_band_hi;

// Keep a blend or a mosaic for later; false when it cannot be kept, and then
// everything kept so far has been drawn and the caller draws it at once.
bool BandRecordBlend(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w,
                     int h, float fr, float fg, float fb, float fa);
bool BandRecordMosaic(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w,
                      int h, int cell);
// Draws everything kept so far.
void FlushBands();
// The threads that draw the bands: 1, 2, or 0 for as many as the game may
// run on (at most 2).
void SetDrawThreads(int n);
