/*
 * Gives repeatable pseudo-random numbers and clip rectangles, and copies a surface's visible
 * pixels out to a packed vector and back, reporting the change to every bitmap slot that holds the
 * surface.
 */
#include "support/bench_pixels.h"

#include <cstring>

#include "platform/function.h"

uint32_t g_seed = 1;

int Rnd(int n) {
  g_seed = g_seed * 1103515245u + 12345u;
  // Dropping the low eight bits skips the part of this generator that repeats soonest.
  return static_cast<int>((g_seed >> 8) % static_cast<uint32_t>(n));
}

std::vector<Uint8> Pixels(SDL_Surface* s) {
  SDL_LockSurface(s);
  std::vector<Uint8> out;
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * s->format->BytesPerPixel);
  }
  SDL_UnlockSurface(s);
  return out;
}

void SetPixels(SDL_Surface* s, const std::vector<Uint8>& px) {
  SDL_LockSurface(s);
  const int row = s->w * s->format->BytesPerPixel;
  // Rows are copied singly because pitch can exceed the visible width.
  for (int y = 0; y < s->h; ++y)
    memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, px.data() + y * row, row);
  SDL_UnlockSurface(s);
  PixelsChanged(s);
}

void RandomClip(SDL_Surface* s, int w, int h) {
  SDL_Rect clip = {static_cast<Sint16>(Rnd(100)), static_cast<Sint16>(Rnd(100)),
                   static_cast<Uint16>(100 + Rnd(w)), static_cast<Uint16>(50 + Rnd(h))};
  SDL_SetClipRect(s, &clip);
}

void PixelsChanged(SDL_Surface* s) {
  for (int i = 0; i < BITMAP_NUM; ++i)
    if (s && bitmap[i] == s) SlotChanged(i);
}
