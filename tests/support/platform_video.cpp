// The headless video fixture shared by the drawing tests.
#include "support/platform_video.h"

#include "platform/function.h"

namespace {

// Raw pixel read of any depth; the caller locks.
Uint32 RawPixel(SDL_Surface* s, int x, int y) {
  const Uint8* p =
      static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1:
      return *p;
    case 2:
      return *reinterpret_cast<const Uint16*>(p);
    case 3:
      // Assembles the three bytes low byte first, in the same order RawPut stores them.
      return static_cast<Uint32>(p[0]) | (static_cast<Uint32>(p[1]) << 8) |
             (static_cast<Uint32>(p[2]) << 16);
    case 4:
      return *reinterpret_cast<const Uint32*>(p);
  }
  return 0;
}

// Raw pixel write of any depth; the caller locks.
void RawPut(SDL_Surface* s, int x, int y, Uint32 v) {
  Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1:
      *p = static_cast<Uint8>(v);
      break;
    case 2:
      *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(v);
      break;
    case 3:
      p[0] = static_cast<Uint8>(v);
      p[1] = static_cast<Uint8>(v >> 8);
      p[2] = static_cast<Uint8>(v >> 16);
      break;
    case 4:
      *reinterpret_cast<Uint32*>(p) = v;
      break;
  }
}

SDL_Surface* OpenMode(int w, int h, int bpp) {
  SDL_Surface* s = SDL_SetVideoMode(w, h, bpp, 0);
  if (s) {
    SDL_Rect all = {0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_SetClipRect(s, &all);
  }
  // Set even when the mode fails, which leaves g_screen null along with the returned pointer.
  g_screen = s;
  return s;
}

}  // namespace

// SDL keeps a few small allocations of its video driver until the process
// ends (even after SDL_Quit); the leak checker is told not to report them.
// Weak, so that a program-wide list elsewhere takes its place.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libSDL-1.2\nleak:libSDL_gfx\n";
}

void ReadRGB(SDL_Surface* surface, int x, int y, int* r, int* g, int* b) {
  *r = *g = *b = -1;
  // Rejected positions and a failed lock leave all three channels at -1, which no real colour
  // matches, so ExpectRGB then fails for any colour in 0 to 255.
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return;
  Uint32 v = RawPixel(surface, x, y);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  Uint8 cr, cg, cb;
  SDL_GetRGB(v, surface->format, &cr, &cg, &cb);
  *r = cr;
  *g = cg;
  *b = cb;
}

void ExpectRGB(SDL_Surface* s, int x, int y, int r, int g, int b) {
  int cr, cg, cb;
  ReadRGB(s, x, y, &cr, &cg, &cb);
  EXPECT_EQ(cr, r) << "at " << x << "," << y;
  EXPECT_EQ(cg, g) << "at " << x << "," << y;
  EXPECT_EQ(cb, b) << "at " << x << "," << y;
}

void PutRGB(SDL_Surface* surface, int x, int y, int r, int g, int b) {
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
  // Every slot showing this surface is told before the pixel is written; a position out of range
  // returns earlier and reports nothing.
  for (int i = 0; i < BITMAP_NUM; ++i)
    if (SlotSurface(i) == surface) SlotChanged(i);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return;
  RawPut(surface, x, y, SDL_MapRGB(surface->format, r, g, b));
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void FillSlot(int slot, int w, int h, int r, int g, int b) {
  CreateSurface(slot, w, h);
  SDL_Surface* s = SlotSurface(slot);
  if (!s) return;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
  // The key affects later blits from the slot, not the pixels stored here, so even a pure green
  // fill can be read back.
  SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 0, 255, 0));
}

int DrawnBox(SDL_Surface* surface, int* left, int* top, int* right, int* bottom) {
  if (!surface) return 0;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return 0;
  Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  // Only colour bits are compared, so leftover bits outside the masks do not count as drawn: in a
  // 32-bit format whose masks total 0xFFFFFF, 0xFF000000 is still black.
  Uint32 rgb = surface->format->Rmask | surface->format->Gmask | surface->format->Bmask;
  // Palette formats have zero masks, which would make every pixel equal black, so the whole index
  // is compared instead.
  if (surface->format->BytesPerPixel == 1) rgb = 0xff;
  int n = 0;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if ((RawPixel(surface, x, y) & rgb) == (black & rgb)) continue;
      // The first pixel found seeds all four sides, so the caller's starting values play no part.
      // With pixels at (5, 2) and (3, 4) the box grows from 5, 2, 5, 2 to 3, 2, 5, 4.
      if (n == 0) {
        *left = *right = x;
        *top = *bottom = y;
      }
      if (x < *left) *left = x;
      if (x > *right) *right = x;
      if (y < *top) *top = y;
      if (y > *bottom) *bottom = y;
      ++n;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return n;
}

Box Drawn(SDL_Surface* s) {
  // DrawnBox leaves the box untouched when it finds nothing, so these -1 values survive.
  Box box = {0, -1, -1, -1, -1};
  box.n = DrawnBox(s, &box.l, &box.t, &box.r, &box.b);
  return box;
}

SDL_Surface* SetTestVideoMode(int w, int h, int bpp) {
  g_surface_bakup = nullptr;
  SDL_Surface* s = OpenMode(w, h, bpp);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  return s;
}

void VideoTest::SetUp() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  SDL_Surface* win = SDL_GetVideoSurface();
  // An already matching window is reused; one left at another size or depth by SetTestVideoMode is
  // reopened.
  if (!win || win->w != 640 || win->h != 360 || win->format->BitsPerPixel != 32) {
    win = OpenMode(640, 360, 32);
  }
  ASSERT_NE(win, nullptr) << SDL_GetError();
  // A reused window may still carry an earlier test's clip rectangle, and the black fill at the
  // end would be limited by it.
  SDL_Rect all = {0, 0, 640, 360};
  SDL_SetClipRect(win, &all);
  g_screen = win;
  g_surface_bakup = nullptr;
  for (int i = 0; i < BITMAP_NUM; ++i) ReleaseBitmap(i);
  disp_offset_x = 0;
  disp_offset_y = 0;
  g_Mozaike = 0;
  g_IsClip = 1;
  SDL_FillRect(win, nullptr, SDL_MapRGB(win->format, 0, 0, 0));
}

void VideoTest::TearDown() {
  // Drawing may have been left redirected to a slot that is freed next time.
  g_surface_bakup = nullptr;
  // Asks SDL for the window because g_screen may still name a slot's surface.
  g_screen = SDL_GetVideoSurface();
}
