/*
 * Makes test pictures, copies pixels out and back, and keeps the game's queued drawing in step
 * with these direct accesses. FillNoise and SetPixels call AboutToWrite before they touch a
 * surface, while Pixels flushes pending drawing before it reads. FillNoise and RandomClip draw
 * from the shared g_seed, so the order of calls decides the result.
 */
#include "support/drawing_pixels.h"

#include <cstring>

#include "platform/drawlist.h"
#include "platform/function.h"

uint32_t g_seed = 1;

int Rnd(int n) {
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<int>((g_seed >> 8) % static_cast<uint32_t>(n));
}

void FillNoise(SDL_Surface* s) {
  AboutToWrite(s);
  SDL_LockSurface(s);
  const int bpp = s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint8 r = static_cast<Uint8>(Rnd(256)), g = static_cast<Uint8>(Rnd(256)),
            b = static_cast<Uint8>(Rnd(256));
      // Nine equal cases: 0 to 2 give pure green, 3 and 4 a neighbour differing by one in green or
      // red, and 5 to 8 keep the random colour.
      const int k = Rnd(9);
      if (k < 3) r = 0, g = 255, b = 0;
      if (k == 3) r = 0, g = 254, b = 0;
      if (k == 4) r = 1, g = 255, b = 0;
      Uint32 v = SDL_MapRGB(s->format, r, g, b);
      // The shift binds before the mask, so the random byte lands in bits 24 to 31 and only bits
      // outside the colour masks survive.
      if (bpp == 4 && Rnd(4) == 0)
        v |= static_cast<Uint32>(Rnd(256)) << 24 &
             ~(s->format->Rmask | s->format->Gmask | s->format->Bmask);
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp;
      if (bpp == 4)
        memcpy(p, &v, 4);
      else if (bpp == 2) {
        Uint16 w = static_cast<Uint16>(v);
        memcpy(p, &w, 2);
      }
    }
  SDL_UnlockSurface(s);
}

std::vector<Uint8> Pixels(SDL_Surface* s) {
  FlushDraw();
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
  AboutToWrite(s);
  SDL_LockSurface(s);
  const int row = s->w * s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y)
    memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, px.data() + y * row, row);
  SDL_UnlockSurface(s);
}

void RandomClip(SDL_Surface* s, int w, int h) {
  SDL_Rect clip = {static_cast<Sint16>(Rnd(100)), static_cast<Sint16>(Rnd(100)),
                   static_cast<Uint16>(100 + Rnd(w)), static_cast<Uint16>(50 + Rnd(h))};
  SDL_SetClipRect(s, &clip);
}

void AboutToWrite(SDL_Surface* s) {
  bool slot = false;
  // The loop runs on after a match because several slots may share one surface.
  for (int i = 0; i < BITMAP_NUM; ++i)
    if (s && SlotSurface(i) == s) {
      SlotChanged(i);
      slot = true;
    }
  if (!slot) {
    FlushDraw();  // the window: whatever was kept for it is drawn first
    NotePixelsChanged();
  }
}
