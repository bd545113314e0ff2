// Showing a finished frame: the whole-factor enlargement of the picture for a
// doubled window or a full screen, and the hand-over to the window system.
#include "platform/present.h"

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/drawlist.h"
#include "platform/surface.h"
#include "platform/xshm.h"

namespace {

// A pixel of three bytes, copied as a whole.
struct Pixel24 {
  Uint8 b[3];
};

// Where the enlarged picture lies in a window of w x h: factor, and the
// top-left corner of the picture.
struct View {
  int factor, x, y;
};

View ViewFor(int scale, int w, int h) {
  int fit = PresentFactor(w, h);
  View v = {scale < fit ? scale : fit, 0, 0};
  v.x = (w - PICTURE_W * v.factor) / 2;
  v.y = (h - PICTURE_H * v.factor) / 2;
  return v;
}

Uint8* Row(SDL_Surface* s, int y) {
  return static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
}

// Pixels of w x h, pitch bytes a row: where an enlargement goes.
struct Image {
  Uint8* pixels;
  int pitch, w, h;
  Uint8* Row(int y) const { return pixels + static_cast<size_t>(y) * pitch; }
};

Image ImageOf(SDL_Surface* s) {
  return {static_cast<Uint8*>(s->pixels), s->pitch, s->w, s->h};
}

// One row of the picture, each pixel repeated factor times. Doubling, the
// window's case, gets a loop of its own that the compiler vectorises.
template <typename Pixel>
void EnlargeRow(const Pixel* src, Pixel* dst, int factor) {
  if (factor == 2) {
    for (int x = 0; x < PICTURE_W; ++x) {
      dst[2 * x] = src[x];
      dst[2 * x + 1] = src[x];
    }
    return;
  }
  for (int x = 0; x < PICTURE_W; ++x)
    for (int i = 0; i < factor; ++i) *dst++ = src[x];
}

template <typename Pixel>
void FillPixels(Pixel* dst, int n, Pixel value) {
  for (int i = 0; i < n; ++i) dst[i] = value;
}

// Enlarges the picture in the top-left corner of src into dst, which may be
// src itself. Picture row y goes to rows from v.y + factor * y on, which
// never lie above it, so working from the bottom row up reads every picture
// row before anything is written over it. Each row is built once (with its
// black margins) and copied to the rows of its block; the black rows above
// the picture come last, as they may hold the picture's first rows.
template <typename Pixel>
void Enlarge(const Image& src, const Image& dst, View v, Pixel black) {
  const int k = v.factor;
  const size_t row_bytes = static_cast<size_t>(dst.w) * sizeof(Pixel);
  const int right = dst.w - v.x - PICTURE_W * k;
  for (int y = PICTURE_H - 1; y >= 0; --y) {
    const Pixel* from = reinterpret_cast<const Pixel*>(src.Row(y));
    const int first = v.y + k * y;
    Pixel* built = reinterpret_cast<Pixel*>(dst.Row(first + k - 1));
    if (k == 1)  // the built row may be the picture row itself, moved right
      memmove(built + v.x, from, PICTURE_W * sizeof(Pixel));
    else
      EnlargeRow(from, built + v.x, k);
    FillPixels(built, v.x, black);
    FillPixels(built + v.x + PICTURE_W * k, right, black);
    for (int r = first; r < first + k - 1; ++r) memcpy(dst.Row(r), built, row_bytes);
  }
  for (int r = v.y + PICTURE_H * k; r < dst.h; ++r)
    FillPixels(reinterpret_cast<Pixel*>(dst.Row(r)), dst.w, black);
  for (int r = 0; r < v.y; ++r) FillPixels(reinterpret_cast<Pixel*>(dst.Row(r)), dst.w, black);
}

// The enlargement of the drawing target's picture into dst by scale (at
// most what fits), in the target's pixel format.
void EnlargeTarget(const Image& dst, int scale) {
  FlushDraw();
  if (!g_screen || scale < 1) return;
  View v = ViewFor(scale, dst.w, dst.h);
  if (v.factor < 1) return;
  if (SDL_MUSTLOCK(g_screen) && SDL_LockSurface(g_screen) < 0) return;
  const Image src = ImageOf(g_screen);
  const Uint32 black = SDL_MapRGBA(g_screen->format, 0, 0, 0, 255);
  switch (g_screen->format->BytesPerPixel) {
    case 1:
      Enlarge<Uint8>(src, dst, v, static_cast<Uint8>(black));
      break;
    case 2:
      Enlarge<Uint16>(src, dst, v, static_cast<Uint16>(black));
      break;
    case 3: {
      Pixel24 p = {{static_cast<Uint8>(black), static_cast<Uint8>(black >> 8),
                    static_cast<Uint8>(black >> 16)}};
      Enlarge<Pixel24>(src, dst, v, p);
      break;
    }
    case 4:
      Enlarge<Uint32>(src, dst, v, black);
      break;
  }
  if (SDL_MUSTLOCK(g_screen)) SDL_UnlockSurface(g_screen);
}

}  // namespace

// A graphics card's device node the game could render through.
static int gpu_device_present() {
  DIR* dri = opendir("/dev/dri");
  int found = 0;
  if (dri) {
    char path[300];
    for (dirent* e = readdir(dri); e && !found; e = readdir(dri)) {
      if (strncmp(e->d_name, "renderD", 7) != 0) continue;
      snprintf(path, sizeof(path), "/dev/dri/%s", e->d_name);
      found = access(path, R_OK | W_OK) == 0;
    }
    closedir(dri);
  }
  return found || access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

static int set_to(const char* name, const char* value) {
  const char* v = getenv(name);
  return v && strcmp(v, value) == 0;
}

static int set_nonempty(const char* name) {
  const char* v = getenv(name);
  return v && *v;
}

PresentPath ChoosePresentPath(const PresentMachine& m) {
  if (m.player_set) return PRESENT_AS_ASKED;
  if (m.wayland) return PRESENT_GL;
  if (m.gpu && !m.software_gl) return PRESENT_GL;
  return PRESENT_FRAMEBUFFER;
}

PresentMachine ThisMachine() {
  PresentMachine m;
  m.player_set =
      getenv("SDL_RENDER_DRIVER") != nullptr || getenv("SDL_FRAMEBUFFER_ACCELERATION") != nullptr;
  // SDL picks Wayland when asked to, and may when a Wayland session runs
  // and no driver is named.
  m.wayland = set_to("SDL_VIDEODRIVER", "wayland") ||
              (!set_nonempty("SDL_VIDEODRIVER") && set_nonempty("WAYLAND_DISPLAY"));
  m.gpu = gpu_device_present();
  m.software_gl =
      (set_nonempty("LIBGL_ALWAYS_SOFTWARE") && !set_to("LIBGL_ALWAYS_SOFTWARE", "0")) ||
      set_to("GALLIUM_DRIVER", "llvmpipe") || set_to("GALLIUM_DRIVER", "softpipe");
  return m;
}

const char* PresentPathName(PresentPath path) {
  switch (path) {
    case PRESENT_GL:
      return "gl";
    case PRESENT_FRAMEBUFFER:
      return "framebuffer";
    default:
      return "as asked";
  }
}

static PresentPath s_path = PRESENT_AS_ASKED;

PresentPath PresentPathChosen() {
  return s_path;
}

PresentPath PresentHints() {
  setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
  const PresentPath path = ChoosePresentPath(ThisMachine());
  s_path = path;
  if (path == PRESENT_FRAMEBUFFER) {
    // Both: the renderer sdl12-compat draws the window with, and the window
    // surface that renderer writes to (without the second SDL backs the
    // window surface with OpenGL again).
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  }
  return path;
}

int PresentFactor(int w, int h) {
  int fx = w / PICTURE_W, fy = h / PICTURE_H;
  return fx < fy ? fx : fy;
}

void BltGSreface(int scale) {
  if (!g_screen) return;
  EnlargeTarget(ImageOf(g_screen), scale);
  NotePixelsChanged();  // the picture's own corner is written over too
}

void EnlargePictureInto(void* pixels, int pitch, int w, int h) {
  EnlargeTarget({static_cast<Uint8*>(pixels), pitch, w, h}, PresentFactor(w, h));
}

uint64_t PictureDigest() {
  FlushDraw();
  if (!g_screen || g_screen->w < PICTURE_W || g_screen->h < PICTURE_H) return 0;
  if (SDL_MUSTLOCK(g_screen) && SDL_LockSurface(g_screen) < 0) return 0;
  // Four lanes of 64-bit words, so that the multiplications overlap.
  const size_t words = static_cast<size_t>(PICTURE_W) * g_screen->format->BytesPerPixel / 8;
  uint64_t h[4] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull,
                   0x27d4eb2f165667c5ull};
  const uint64_t k = 0x100000001b3ull;
  for (int y = 0; y < PICTURE_H; ++y) {
    const Uint8* row = Row(g_screen, y);
    size_t i = 0;
    for (; i + 4 <= words; i += 4) {
      uint64_t w[4];
      memcpy(w, row + i * 8, sizeof(w));
      for (int l = 0; l < 4; ++l) h[l] = (h[l] ^ w[l]) * k;
    }
    for (; i < words; ++i) {
      uint64_t w;
      memcpy(&w, row + i * 8, sizeof(w));
      h[0] = (h[0] ^ w) * k;
    }
  }
  if (SDL_MUSTLOCK(g_screen)) SDL_UnlockSurface(g_screen);
  const SDL_Palette* pal = g_screen->format->palette;
  if (pal && pal->colors)
    for (int i = 0; i < pal->ncolors; ++i) {
      const SDL_Color& c = pal->colors[i];
      h[1] = (h[1] ^ (static_cast<uint64_t>(c.r) | c.g << 8 | c.b << 16)) * k;
    }
  return h[0] ^ (h[1] * 3) ^ (h[2] * 5) ^ (h[3] * 7);
}

static long s_presented;

void PresentFrame(int hand_over) {
  if (!g_screen) return;
  if (hand_over && XShmPresent(g_screen)) {
    ++s_presented;
    return;
  }
  if (g_screen->w > PICTURE_W || g_screen->h > PICTURE_H)
    BltGSreface(PresentFactor(g_screen->w, g_screen->h));
  if (!hand_over) return;
  SDL_Flip(g_screen);
  ++s_presented;
}

long PresentedFrames() {
  return s_presented;
}
