// Surface slots and the drawing target: pictures enter a slot in the
// display's format once, when loaded or made, and leave it only through
// these functions, which finish what was drawn from the slot first.
#include "platform/surface.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/drawlist.h"
#include "platform/gamefile.h"
#include "platform/palette8.h"
#include "platform/pixels.h"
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

// The pitch a slot's 32-bit picture of that many pixels a row gets.
int SlotPitch(int w) {
  const int pitch = w * 4;
  return pitch % 4096 == 0 ? pitch + 64 : pitch;
}

// A 32-bit surface in format f over rows of our own, SlotPitch apart;
// *rows is to be freed with it. Null when memory runs out.
SDL_Surface* OwnRowsSurface(int w, int h, const SDL_PixelFormat* f, Uint8** rows) {
  const int pitch = SlotPitch(w);
  // Blank: rows not loaded yet read as black.
  *rows = static_cast<Uint8*>(calloc(static_cast<size_t>(pitch) * h + 64, 1));
  if (!*rows) return nullptr;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceFrom(*rows, w, h, 32, pitch, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  if (!s) {
    free(*rows);
    *rows = nullptr;
  }
  return s;
}

SDL_Surface* Unaliased(SDL_Surface* conv, int slot) {
  const SDL_PixelFormat* f = conv->format;
  if (f->BytesPerPixel != 4 || conv->pitch % 4096 != 0 || SDL_MUSTLOCK(conv)) return conv;
  Uint8* rows;
  SDL_Surface* s = OwnRowsSurface(conv->w, conv->h, f, &rows);
  if (!s) return conv;
  for (int y = 0; y < conv->h; ++y)
    memcpy(rows + static_cast<size_t>(y) * s->pitch,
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

// The fields of a BMP header the loaders look at.
struct BmpHeader {
  int64_t offset, info, w, rows, bpp, compression;
  bool top_down;
};

// Reads the header from its first got bytes; false when they are too few
// or not a BMP's.
static bool ReadBmpHeader(const unsigned char* h, size_t got, BmpHeader* b) {
  if (got < 26 || h[0] != 'B' || h[1] != 'M') return false;
  b->offset = Le32(h + 10);
  b->info = Le32(h + 14);
  b->compression = 0;
  b->top_down = false;
  if (b->info == 12) {  // the old core header: 16-bit sizes
    b->w = Le16(h + 18);
    b->rows = Le16(h + 20);
    b->bpp = Le16(h + 24);
    return true;
  }
  if (got < 34) return false;
  b->w = static_cast<int32_t>(Le32(h + 18));
  b->rows = static_cast<int32_t>(Le32(h + 22));
  if (b->rows < 0) {  // stored top-down
    b->rows = -b->rows;
    b->top_down = true;
  }
  b->bpp = Le16(h + 28);
  b->compression = Le32(h + 30);
  return true;
}

// The bytes of one stored row of an uncompressed picture.
static int64_t StoredRowBytes(const BmpHeader& b) {
  return (b.w * b.bpp + 31) / 32 * 4;
}

// Whether a BMP header describes a picture a file of size bytes can really
// hold: a few damaged bytes claiming a picture of millions of rows must not
// make the loader reserve gigabytes.
static bool PlausibleBmpHeader(const BmpHeader& b, int64_t size) {
  // Room for twice the largest sheet of the game.
  const int64_t kMaxSide = kMaxPictureSide, kMaxPixels = int64_t(5) << 20;
  if (b.w <= 0 || b.rows <= 0 || b.w > kMaxSide || b.rows > kMaxSide || b.w * b.rows > kMaxPixels)
    return false;
  if (b.bpp <= 0 || b.bpp > 32) return false;
  int64_t data = size - b.offset;
  if (data <= 0) return false;
  // A run-length pair of two bytes paints at most 255 pixels, so a packed
  // picture cannot honestly be more than about 128 pixels per byte of data.
  if (b.compression == 1 || b.compression == 2) return b.w * b.rows <= data * 128;
  // Uncompressed rows are padded to four bytes; the file must hold them all.
  return StoredRowBytes(b) * b.rows <= data;
}

// The same over a stream, which is left at the start of the file.
static bool PlausibleBmp(SDL_RWops* rw) {
  unsigned char h[34];
  Sint64 size = SDL_RWseek(rw, 0, RW_SEEK_END);
  if (size < 26 || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return false;
  size_t got = SDL_RWread(rw, h, 1, sizeof(h));
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  BmpHeader b;
  return ReadBmpHeader(h, got, &b) && PlausibleBmpHeader(b, size);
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
  BitmapLoad l;
  int rc = BeginLoadBitmap(&l, path, slot, key);
  while (rc == 1) rc = LoadBitmapBand(&l, INT_MAX);
  if (rc != 0) return -1;
  BuildSpriteRuns(slot, bitmap[slot]);
  return 0;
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

// ---- Sheets loaded a band of rows at a time ---------------------------------

// Whether a picture is of the kind loaded in bands: uncompressed 24-bit rows
// under an info header, for a display of 32-bit 0x00RRGGBB pixels.
static bool BandedKind(const BmpHeader& b) {
  const SDL_Surface* v = SDL_GetVideoSurface();
  if (!v) return false;
  const SDL_PixelFormat* f = v->format;
  return b.info >= 40 && b.bpp == 24 && b.compression == 0 && f->BytesPerPixel == 4 &&
         f->Rmask == 0x00ff0000u && f->Gmask == 0x0000ff00u && f->Bmask == 0x000000ffu &&
         f->Amask == 0;
}

int BeginLoadBitmap(BitmapLoad* l, const char* path, int slot, int key) {
  *l = BitmapLoad{};
  if (!ValidSlot(slot)) return -1;
  SlotChanged(slot);
  ReleaseBitmap(slot);
  size_t size = 0;
  const int fd = OpenGameFile(path, kMaxPictureFileBytes, &size);
  if (fd < 0) return -1;
  unsigned char h[34];
  const long got = ReadGameFileAt(fd, h, sizeof(h), 0);
  BmpHeader b;
  if (got < 0 || !ReadBmpHeader(h, static_cast<size_t>(got), &b) ||
      !PlausibleBmpHeader(b, static_cast<int64_t>(size))) {
    close(fd);
    return -1;
  }
  // Any other kind goes through SDL's reader at once.
  if (!BandedKind(b)) return LoadBitmapRW(RWFromGameFd(fd), slot, key);
  l->s = OwnRowsSurface(static_cast<int>(b.w), static_cast<int>(b.rows),
                        SDL_GetVideoSurface()->format, &l->rows);
  if (!l->s) {
    close(fd);
    return -1;
  }
  l->fd = fd;
  l->slot = slot;
  l->key = key;
  l->top_down = b.top_down;
  l->first_row = b.offset;
  l->stored_row_bytes = static_cast<int>(StoredRowBytes(b));
  l->left = l->s->h;
  return 1;
}

// The stored rows of one band pass through here.
static Uint8 s_band[1 << 18];

// Loads rows [y, y + n) of the picture, none of them loaded yet; false when
// the file fails.
static bool LoadRun(BitmapLoad* l, int y, int n) {
  SDL_Surface* s = l->s;
  // The run's stored rows lie together in the file, in picture order when
  // the picture is stored top-down, else in reverse.
  const int first = l->top_down ? y : s->h - y - n;
  const size_t bytes = static_cast<size_t>(n) * l->stored_row_bytes;
  if (ReadGameFileAt(l->fd, s_band, bytes, l->first_row + int64_t(first) * l->stored_row_bytes) !=
      static_cast<long>(bytes))
    return false;
  for (int i = 0; i < n; ++i) {
    const int stored = l->top_down ? i : n - 1 - i;
    Bgr24ToXrgb32(s_band + static_cast<size_t>(stored) * l->stored_row_bytes,
                  reinterpret_cast<Uint32*>(l->rows + static_cast<size_t>(y + i) * s->pitch), s->w);
    l->row_in[y + i] = 1;
  }
  l->left -= n;
  return true;
}

// Loads up to `most` rows of [y0, y1) not loaded yet, in runs as large as
// the band; 1 while rows are left in the picture, 0 once it is complete
// (the picture then is in its slot), -1 when the file failed.
static int LoadRows(BitmapLoad* l, int y0, int y1, int most) {
  if (!l->s) return -1;
  const int band = static_cast<int>(sizeof(s_band) / l->stored_row_bytes);
  y0 = std::max(y0, 0);
  y1 = std::min(y1, l->s->h);
  for (int y = y0; y < y1 && most > 0;) {
    if (l->row_in[y]) {
      ++y;
      continue;
    }
    int n = 1;
    while (y + n < y1 && n < band && n < most && !l->row_in[y + n]) ++n;
    if (!LoadRun(l, y, n)) {
      AbandonLoadBitmap(l);
      return -1;
    }
    y += n;
    most -= n;
  }
  if (l->left > 0) return 1;
  close(l->fd);
  ShowLoadingBitmap(l);
  s_rows[l->slot] = l->rows;  // freed with the picture, by ReleaseBitmap
  *l = BitmapLoad{};
  return 0;
}

int LoadBitmapBand(BitmapLoad* l, int rows) {
  return LoadRows(l, 0, l->s ? l->s->h : 0, rows);
}

int LoadBitmapRows(BitmapLoad* l, int y0, int y1) {
  return LoadRows(l, y0, y1, INT_MAX);
}

void ShowLoadingBitmap(BitmapLoad* l) {
  if (!l->s || l->shown) return;
  if (l->key) SetGreenKey(l->s);
  bitmap[l->slot] = l->s;
  l->shown = true;
}

void AbandonLoadBitmap(BitmapLoad* l) {
  if (l->shown) {
    SlotChanged(l->slot);
    bitmap[l->slot] = nullptr;
  }
  if (l->fd >= 0) close(l->fd);
  if (l->s) SDL_FreeSurface(l->s);
  free(l->rows);
  *l = BitmapLoad{};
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
