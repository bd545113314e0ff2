// The reference enlargement through SDL_gfx.
#include "headless/reference/rotozoom.h"

#include <SDL.h>
#include <SDL_rotozoom.h>

#include "platform/drawlist.h"
#include "platform/present.h"
#include "platform/surface.h"

void BltGSrefaceRotozoom(int scale) {
  FlushDraw();
  if (!g_screen || scale < 1) return;
  const int fit = PresentFactor(g_screen->w, g_screen->h);
  // The smaller factor wins: scale 3 with a fit of 2 enlarges by 2, and a fit of 0 leaves the
  // picture as it is.
  const int factor = scale < fit ? scale : fit;
  if (factor < 1) return;
  bool lock = SDL_MUSTLOCK(g_screen);
  if (lock && SDL_LockSurface(g_screen) < 0) return;
  SDL_PixelFormat* f = g_screen->format;
  // Borrows the screen's pixels without copying them, so it is zoomed while the lock is held.
  SDL_Surface* view =
      SDL_CreateRGBSurfaceFrom(g_screen->pixels, PICTURE_W, PICTURE_H, f->BitsPerPixel,
                               g_screen->pitch, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  SDL_Surface* big = nullptr;
  if (view) {
    if (f->palette) SDL_SetColors(view, f->palette->colors, 0, f->palette->ncolors);
    big = rotozoomSurface(view, 0.0, static_cast<double>(factor), 0);
    SDL_FreeSurface(view);
  }
  // Comes before the null check so that a failed zoom still releases the lock.
  if (lock) SDL_UnlockSurface(g_screen);
  if (!big) return;
  if (f->palette) {
    SDL_SetColors(big, f->palette->colors, 0, f->palette->ncolors);
    SDL_SetColorKey(big, 0, 0);
  }
  SDL_SetAlpha(big, 0, 255);  // a plain copy, whatever the zoom left set
  // Wipes the source picture too, so it must follow the zoom into big.
  SDL_FillRect(g_screen, nullptr, SDL_MapRGBA(f, 0, 0, 0, 255));
  // Splits the leftover evenly: a 1280 wide result on a 1920 screen starts at x 320.
  SDL_Rect at = {static_cast<Sint16>((g_screen->w - PICTURE_W * factor) / 2),
                 static_cast<Sint16>((g_screen->h - PICTURE_H * factor) / 2), 0, 0};
  SDL_BlitSurface(big, nullptr, g_screen, &at);
  SDL_FreeSurface(big);
}
