// Surface slots, the drawing target and the plain rectangle copies every
// picture of the game goes through, plus the doubled-window enlargement.
#include "platform/function.h"

#include <SDL_rotozoom.h>

SDL_Surface* bitmap[BITMAP_NUM]{};
SDL_Surface* g_screen{};
SDL_Surface* g_surface_bakup{};
int disp_offset_x{};
int disp_offset_y{};

namespace {

bool ValidSlot(int slot) {
  return slot >= 0 && slot < BITMAP_NUM;
}

// Makes pure green the transparent colour of a surface.
void SetGreenKey(SDL_Surface* s) {
  SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 0, 255, 0));
}

}  // namespace

// Loads a BMP picture into a slot in the display format; key != 0 makes
// pure green transparent. The slot's old picture goes first, even on failure.
int LoadBitmap(const char* path, int slot, int key) {
  if (!ValidSlot(slot)) return -1;
  ReleaseBitmap(slot);
  if (!path) return -1;
  SDL_RWops* rw = SDL_RWFromFile(path, "rb");
  if (!rw) return -1;
  SDL_Surface* raw = SDL_LoadBMP_RW(rw, 1);
  if (!raw) return -1;
  SDL_Surface* conv = SDL_DisplayFormat(raw);
  SDL_FreeSurface(raw);
  if (!conv) return -1;
  if (key) SetGreenKey(conv);
  bitmap[slot] = conv;
  return 0;
}

// Frees a slot's picture and empties the slot.
void ReleaseBitmap(int slot) {
  if (!ValidSlot(slot) || !bitmap[slot]) return;
  SDL_FreeSurface(bitmap[slot]);
  bitmap[slot] = nullptr;
}

// Puts a blank black surface in the display format into a slot.
void CreateSurface(int slot, int width, int height) {
  if (!ValidSlot(slot)) return;
  ReleaseBitmap(slot);
  if (width <= 0 || height <= 0) return;
  SDL_Surface* raw =
      SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
  if (!raw) return;
  SDL_FillRect(raw, nullptr, SDL_MapRGB(raw->format, 0, 0, 0));
  SDL_Surface* conv = SDL_DisplayFormat(raw);
  SDL_FreeSurface(raw);
  if (!conv) return;
  SDL_FillRect(conv, nullptr, SDL_MapRGB(conv->format, 0, 0, 0));
  bitmap[slot] = conv;
}

// Copies a rectangle of a slot to the drawing target, shifted by the display
// offset. Clipping is done here in int so that far-off positions cannot wrap
// around SDL's 16-bit rectangles; what is left is one SDL blit.
void BltRect(int slot, int x, int y, int src_x, int src_y, int w, int h) {
  if (!ValidSlot(slot) || !bitmap[slot] || !g_screen) return;
  SDL_Surface* src = bitmap[slot];
  if (w <= 0 || h <= 0) return;
  long long sx = src_x, sy = src_y, cw = w, ch = h;
  long long dx = static_cast<long long>(x) + disp_offset_x;
  long long dy = static_cast<long long>(y) + disp_offset_y;
  // Clip to the source surface.
  if (sx < 0) {
    dx -= sx;
    cw += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    ch += sy;
    sy = 0;
  }
  if (sx + cw > src->w) cw = src->w - sx;
  if (sy + ch > src->h) ch = src->h - sy;
  // Clip to the destination's clip rectangle.
  const SDL_Rect& clip = g_screen->clip_rect;
  if (dx < clip.x) {
    sx += clip.x - dx;
    cw -= clip.x - dx;
    dx = clip.x;
  }
  if (dy < clip.y) {
    sy += clip.y - dy;
    ch -= clip.y - dy;
    dy = clip.y;
  }
  if (dx + cw > clip.x + clip.w) cw = clip.x + clip.w - dx;
  if (dy + ch > clip.y + clip.h) ch = clip.y + clip.h - dy;
  if (cw <= 0 || ch <= 0) return;
  SDL_Rect sr = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(cw),
                 static_cast<Uint16>(ch)};
  SDL_Rect dr = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0};
  SDL_BlitSurface(src, &sr, g_screen, &dr);
}

// Sets the display offset that shifts every copy (the play scene's shake).
void BltOffset(int ox, int oy) {
  disp_offset_x = ox;
  disp_offset_y = oy;
}

// Clears the logical 640 x 360 picture of the drawing target to black.
void ClearSecondary() {
  if (!g_screen) return;
  SDL_Rect r = {0, 0, 640, 360};
  SDL_FillRect(g_screen, &r, SDL_MapRGBA(g_screen->format, 0, 0, 0, 255));
}

// Toggles drawing between the window and a slot's surface. Drawing never
// moves to an empty slot: the target must always exist.
void SwapToSecondary(int slot) {
  if (g_surface_bakup) {
    g_screen = g_surface_bakup;
    g_surface_bakup = nullptr;
    return;
  }
  if (!ValidSlot(slot) || !bitmap[slot]) return;
  g_surface_bakup = g_screen;
  g_screen = bitmap[slot];
}

// Gives the 8-bit display the palette of a palettized picture.
void SetGscreenPalette(SDL_Surface* surface) {
  if (!surface || !g_screen || surface->format->BytesPerPixel != 1) return;
  SDL_Palette* pal = surface->format->palette;
  if (!pal || !pal->colors || pal->ncolors <= 0) return;
  int n = pal->ncolors < 256 ? pal->ncolors : 256;
  SDL_SetPalette(g_screen, SDL_LOGPAL | SDL_PHYSPAL, pal->colors, 0, n);
}

// Enlarges the 640 x 360 picture to the whole doubled window, each pixel
// becoming a scale x scale block. Only the logical area is zoomed, which
// gives the same picture as zooming the whole window.
void BltGSreface(int scale) {
  if (!g_screen || scale < 1) return;
  int w = g_screen->w < 640 ? g_screen->w : 640;
  int h = g_screen->h < 360 ? g_screen->h : 360;
  bool lock = SDL_MUSTLOCK(g_screen);
  if (lock && SDL_LockSurface(g_screen) < 0) return;
  SDL_PixelFormat* f = g_screen->format;
  SDL_Surface* view =
      SDL_CreateRGBSurfaceFrom(g_screen->pixels, w, h, f->BitsPerPixel, g_screen->pitch, f->Rmask,
                               f->Gmask, f->Bmask, f->Amask);
  SDL_Surface* big = nullptr;
  if (view) {
    if (f->palette) SDL_SetColors(view, f->palette->colors, 0, f->palette->ncolors);
    big = rotozoomSurface(view, 0.0, static_cast<double>(scale), 0);
    SDL_FreeSurface(view);
  }
  if (lock) SDL_UnlockSurface(g_screen);
  if (!big) return;
  if (f->palette) {
    SDL_SetColors(big, f->palette->colors, 0, f->palette->ncolors);
    SDL_SetColorKey(big, 0, 0);
  }
  SDL_SetAlpha(big, 0, 255);  // a plain copy, whatever the zoom left set
  SDL_Rect all = {0, 0, static_cast<Uint16>(640 * scale), static_cast<Uint16>(360 * scale)};
  SDL_FillRect(g_screen, &all, SDL_MapRGBA(f, 0, 0, 0, 255));
  SDL_Rect at = {0, 0, 0, 0};
  SDL_BlitSurface(big, nullptr, g_screen, &at);
  SDL_FreeSurface(big);
}
