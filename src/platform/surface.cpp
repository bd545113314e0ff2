// Surface slots and the drawing target: pictures enter a slot in the
// display's format once, when loaded or made, and leave it only through
// these functions, which finish what was drawn from the slot first.
#include "platform/surface.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/drawlist.h"
#include "platform/gamefile.h"
#include "platform/palette8.h"
#include "platform/spriteruns.h"

SDL_Surface* g_screen{};
SDL_Surface* g_surface_bakup{};
int disp_offset_x{};
int disp_offset_y{};

namespace {

SDL_Surface* bitmap[BITMAP_NUM];

bool ValidSlot(int slot) {
  return slot >= 0 && slot < BITMAP_NUM;
}

// Makes pure green the transparent colour of a surface.
void SetGreenKey(SDL_Surface* s) {
  SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 0, 255, 0));
}

// Pixel rows of our own for slots whose picture rows would otherwise lie a
// multiple of 4 KiB apart (the 2048-pixel-wide sheets): such rows all fall
// into the same few cache sets, so a sprite's rows keep evicting each other.
// A little padding at each row's end spreads them; the pixels are the same.
Uint8* s_rows[BITMAP_NUM];

SDL_Surface* Unaliased(SDL_Surface* conv, int slot) {
  const SDL_PixelFormat* f = conv->format;
  if (f->BytesPerPixel != 4 || conv->pitch % 4096 != 0 || SDL_MUSTLOCK(conv)) return conv;
  const int pitch = conv->pitch + 64;
  Uint8* rows = static_cast<Uint8*>(malloc(static_cast<size_t>(pitch) * conv->h + 64));
  if (!rows) return conv;
  SDL_Surface* s = SDL_CreateRGBSurfaceFrom(rows, conv->w, conv->h, 32, pitch, f->Rmask, f->Gmask,
                                            f->Bmask, f->Amask);
  if (!s) {
    free(rows);
    return conv;
  }
  for (int y = 0; y < conv->h; ++y)
    memcpy(rows + static_cast<size_t>(y) * pitch,
           static_cast<const Uint8*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch,
           static_cast<size_t>(conv->w) * 4);
  SDL_FreeSurface(conv);
  s_rows[slot] = rows;  // freed with the picture, by ReleaseBitmap
  return s;
}

}  // namespace

SDL_Surface* SlotSurface(int slot) {
  return ValidSlot(slot) ? bitmap[slot] : nullptr;
}

// Little-endian fields of a picture file's header.
static uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
static uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Whether a BMP header describes a picture the file can really hold: a few
// damaged bytes claiming a picture of millions of rows must not make the
// loader reserve gigabytes. rw is left at the start of the file.
static bool PlausibleBmp(SDL_RWops* rw) {
  unsigned char h[34];
  Sint64 size = SDL_RWseek(rw, 0, RW_SEEK_END);
  if (size < 26 || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return false;
  size_t got = SDL_RWread(rw, h, 1, sizeof(h));
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  if (got < 26 || h[0] != 'B' || h[1] != 'M') return false;
  uint32_t offset = Le32(h + 10), info = Le32(h + 14);
  int64_t w, rows, bpp, compression = 0;
  if (info == 12) {  // the old core header: 16-bit sizes
    w = Le16(h + 18);
    rows = Le16(h + 20);
    bpp = Le16(h + 24);
  } else {
    if (got < 34) return false;
    w = static_cast<int32_t>(Le32(h + 18));
    rows = static_cast<int32_t>(Le32(h + 22));
    if (rows < 0) rows = -rows;  // stored top-down
    bpp = Le16(h + 28);
    compression = Le32(h + 30);
  }
  // Room for twice the largest sheet of the game.
  const int64_t kMaxSide = 8192, kMaxPixels = int64_t(5) << 20;
  if (w <= 0 || rows <= 0 || w > kMaxSide || rows > kMaxSide || w * rows > kMaxPixels) return false;
  if (bpp <= 0 || bpp > 32) return false;
  int64_t data = size - static_cast<int64_t>(offset);
  if (data <= 0) return false;
  // A run-length pair of two bytes paints at most 255 pixels, so a packed
  // picture cannot honestly be more than about 128 pixels per byte of data.
  if (compression == 1 || compression == 2) return w * rows <= data * 128;
  // Uncompressed rows are padded to four bytes; the file must hold them all.
  int64_t row_bytes = (w * bpp + 31) / 32 * 4;
  return row_bytes * rows <= data;
}

SDL_Surface* LoadBmpRW(SDL_RWops* rw) {
  if (!rw) return nullptr;
  if (!PlausibleBmp(rw)) {
    SDL_RWclose(rw);
    return nullptr;
  }
  return SDL_LoadBMP_RW(rw, 1);
}

SDL_Surface* LoadBmpChecked(const char* path) {
  return LoadBmpRW(RWFromGameFile(path, kMaxPictureFileBytes));
}

// Loads a BMP picture into a slot in the display format; key != 0 makes
// pure green transparent. The slot's old picture goes first, even on failure.
int LoadBitmap(const char* path, int slot, int key) {
  return LoadBitmapRW(RWFromGameFile(path, kMaxPictureFileBytes), slot, key);
}

int LoadBitmapRW(SDL_RWops* rw, int slot, int key) {
  if (!ValidSlot(slot)) {
    if (rw) SDL_RWclose(rw);
    return -1;
  }
  SlotChanged(slot);
  ReleaseBitmap(slot);
  SDL_Surface* raw = LoadBmpRW(rw);
  if (!raw) return -1;
  SDL_Surface* conv = ToDisplayPalette(raw);
  if (!conv) conv = SDL_DisplayFormat(raw);
  SDL_FreeSurface(raw);
  if (!conv) return -1;
  conv = Unaliased(conv, slot);
  if (key) SetGreenKey(conv);
  bitmap[slot] = conv;
  BuildSpriteRuns(slot, conv);
  return 0;
}

// Frees a slot's picture and empties the slot.
void ReleaseBitmap(int slot) {
  if (!ValidSlot(slot) || !bitmap[slot]) return;
  SlotChanged(slot);
  SDL_FreeSurface(bitmap[slot]);
  bitmap[slot] = nullptr;
  free(s_rows[slot]);
  s_rows[slot] = nullptr;
}

// Puts a blank black surface in the display format into a slot.
void CreateSurface(int slot, int width, int height) {
  if (!ValidSlot(slot)) return;
  ReleaseBitmap(slot);
  SlotChanged(slot);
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

// Finishes what was drawn from a slot and forgets the sprites prepared
// from it: the one place a change of a slot's picture is told.
void SlotChanged(int slot) {
  if (!ValidSlot(slot)) return;
  FlushDraw();
  DropSpriteRuns(slot);
  NotePixelsChanged();
}

// Sets the display offset that shifts every copy (the play scene's shake).
void BltOffset(int ox, int oy) {
  disp_offset_x = ox;
  disp_offset_y = oy;
}

// Clears the logical 640 x 360 picture of the drawing target to black.
void ClearSecondary() {
  if (!g_screen) return;
  DrawCmd c = {};
  c.kind = DRAW_FILL;
  c.w = 640;
  c.h = 360;
  c.colour = SDL_MapRGBA(g_screen->format, 0, 0, 0, 255);
  if (ClipToClipRect(&c, 0, 0, g_screen)) SubmitDraw(c, g_screen);
}

// Toggles drawing between the window and a slot's surface. Drawing never
// moves to an empty slot: the target must always exist. A slot drawn into
// changes: the one drawing leaves, and the one it moves to.
void SwapToSecondary(int slot) {
  FlushDraw();
  for (int i = 0; i < BITMAP_NUM; ++i)
    if (g_screen && bitmap[i] == g_screen) SlotChanged(i);
  if (g_surface_bakup) {
    g_screen = g_surface_bakup;
    g_surface_bakup = nullptr;
    return;
  }
  if (!ValidSlot(slot) || !bitmap[slot]) return;
  SlotChanged(slot);
  g_surface_bakup = g_screen;
  g_screen = bitmap[slot];
}

// Gives the 8-bit display the palette of a palettized picture.
void SetGscreenPalette(SDL_Surface* surface) {
  FlushDraw();
  if (!surface || !g_screen || surface->format->BytesPerPixel != 1) return;
  SDL_Palette* pal = surface->format->palette;
  if (!pal || !pal->colors || pal->ncolors <= 0) return;
  int n = pal->ncolors < 256 ? pal->ncolors : 256;
  SDL_SetPalette(g_screen, SDL_LOGPAL | SDL_PHYSPAL, pal->colors, 0, n);
}
