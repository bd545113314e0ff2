// Surface slots, the drawing target and the plain rectangle copies every
// picture of the game goes through, plus the doubled-window enlargement.
#include "platform/function.h"

#include "platform/bands.h"
#include "platform/gamefile.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <SDL_rotozoom.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

SDL_Surface* bitmap[BITMAP_NUM]{};
SDL_Surface* g_screen{};
SDL_Surface* g_surface_bakup{};
int disp_offset_x{};
int disp_offset_y{};

namespace {

// Drawing in bands, at the end of the file.
struct RepeatRow;
bool BandTarget();
bool RepeatKept(const RepeatRow& r);
void RecordRect(int slot, int x, int y, int src_x, int src_y, int w, int h);
void RecordRepeat(RepeatRow* r, int count, int x, int y);
void RecordColumns(int slot, int x, const int* ys, int src_x, int src_y, int n, int h);
void RecordFill(Uint32 colour);
void DrawRepeat(SDL_Surface* t, const RepeatRow& r, int count, int x, int y, int off_x, int off_y,
                uint32_t over = 0, long long over_y0 = 0);
RepeatRow* FindSpriteRuns(int slot, SDL_Surface* src, int src_x, int src_y, int w, int h);
bool RunsWorthIt(const SDL_Surface* src, int src_x, int src_y, int w, int h);

// Bumped whenever a slot's picture may have changed (see SlotChanged).
unsigned s_slot_version[BITMAP_NUM];
void Bump(int slot) {
  ++s_slot_version[slot];
}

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
  // Rows left over from a picture whose slot was emptied without
  // ReleaseBitmap (the service-layer reset forgets its slots) belong to no
  // picture in use any more.
  free(s_rows[slot]);
  s_rows[slot] = rows;
  return s;
}

}  // namespace

// Loads a BMP picture into a slot in the display format; key != 0 makes
// pure green transparent. The slot's old picture goes first, even on failure.
// Little-endian fields of a picture file's header.
static uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
static uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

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

int LoadBitmap(const char* path, int slot, int key) {
  return LoadBitmapRW(RWFromGameFile(path, kMaxPictureFileBytes), slot, key);
}

int LoadBitmapRW(SDL_RWops* rw, int slot, int key) {
  if (!ValidSlot(slot)) {
    if (rw) SDL_RWclose(rw);
    return -1;
  }
  FlushBands();
  ReleaseBitmap(slot);
  Bump(slot);
  SDL_Surface* raw = LoadBmpRW(rw);
  if (!raw) return -1;
  SDL_Surface* conv = SDL_DisplayFormat(raw);
  SDL_FreeSurface(raw);
  if (!conv) return -1;
  conv = Unaliased(conv, slot);
  if (key) SetGreenKey(conv);
  bitmap[slot] = conv;
  return 0;
}

// Frees a slot's picture and empties the slot.
void ReleaseBitmap(int slot) {
  if (!ValidSlot(slot) || !bitmap[slot]) return;
  FlushBands();
  Bump(slot);
  SDL_FreeSurface(bitmap[slot]);
  bitmap[slot] = nullptr;
  free(s_rows[slot]);
  s_rows[slot] = nullptr;
}

// Puts a blank black surface in the display format into a slot.
void CreateSurface(int slot, int width, int height) {
  if (!ValidSlot(slot)) return;
  FlushBands();
  ReleaseBitmap(slot);
  Bump(slot);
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

// Whether a copy between the two surfaces is one the fast copies below
// repeat exactly: 32-bit pixels of one format on both sides, no alpha.
static bool FastCopyPair(const SDL_Surface* src, const SDL_Surface* dst) {
  const SDL_PixelFormat* sf = src->format;
  const SDL_PixelFormat* df = dst->format;
  if (src == dst || sf->BytesPerPixel != 4 || df->BytesPerPixel != 4) return false;
  if (sf->Rmask != df->Rmask || sf->Gmask != df->Gmask || sf->Bmask != df->Bmask ||
      sf->Amask != 0 || df->Amask != 0 || (sf->Rmask | sf->Gmask | sf->Bmask) != 0x00ffffffu)
    return false;
  if (src->flags & (SDL_SRCALPHA | SDL_RLEACCEL)) return false;
  return !SDL_MUSTLOCK(src) && !SDL_MUSTLOCK(dst);
}

// The sprite sheets' usual copy done here rather than by SDL: 32-bit pixels
// of one format on both sides and no alpha anywhere. With a colour key SDL
// copies the colour bytes of every pixel whose whole word differs from the
// key (the unused top byte is written as 0), without one it copies every word
// as it is; so does this loop, written as a select over whole rows so that
// it runs several pixels per step, and it skips SDL's per-call set-up, which
// dominates the one-pixel strips. The rectangle must already be clipped.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
static bool
CopyKeyed32(SDL_Surface* src, int sx, int sy, int w, int h, SDL_Surface* dst, int dx, int dy) {
  if (!FastCopyPair(src, dst)) return false;
  const SDL_PixelFormat* sf = src->format;
  const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
  const Uint32 key = sf->colorkey;
  for (int j = 0; j < h; ++j) {
    const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                      static_cast<long>(sy + j) * src->pitch) +
                      sx;
    Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                          static_cast<long>(dy + j) * dst->pitch) +
                dx;
    if (!keyed) {
      memcpy(d, s, static_cast<size_t>(w) * 4);
      continue;
    }
    for (int i = 0; i < w; ++i) {
      const Uint32 v = s[i];
      d[i] = v != key ? v & 0x00ffffffu : d[i];
    }
  }
  return true;
}

// A rectangle of src copied to t at (x, y) shifted by (off_x, off_y), clipped
// in int so that far-off positions cannot wrap around SDL's 16-bit
// rectangles. False when only SDL can copy this pair: *sr and *dr are then
// what is left for its blit.
static bool CopyRect(SDL_Surface* t, SDL_Surface* src, int x, int y, int src_x, int src_y, int w,
                     int h, int off_x, int off_y, SDL_Rect* sr, SDL_Rect* dr) {
  long long sx = src_x, sy = src_y, cw = w, ch = h;
  long long dx = static_cast<long long>(x) + off_x;
  long long dy = static_cast<long long>(y) + off_y;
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
  const SDL_Rect& clip = t->clip_rect;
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
  if (cw <= 0 || ch <= 0) return true;
  if (CopyKeyed32(src, static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(cw),
                  static_cast<int>(ch), t, static_cast<int>(dx), static_cast<int>(dy)))
    return true;
  *sr = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(cw),
         static_cast<Uint16>(ch)};
  *dr = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0};
  return false;
}

// Copies a rectangle of a slot to the drawing target, shifted by the display
// offset: by runs, by CopyRect, or what is left of it as one SDL blit.
void BltRect(int slot, int x, int y, int src_x, int src_y, int w, int h) {
  if (!ValidSlot(slot) || !bitmap[slot] || !g_screen) return;
  SDL_Surface* src = bitmap[slot];
  if (w <= 0 || h <= 0) return;
  // A sprite wholly inside its sheet goes by its runs of visible pixels.
  if (RunsWorthIt(src, src_x, src_y, w, h) && FastCopyPair(src, g_screen)) {
    RepeatRow* r = FindSpriteRuns(slot, src, src_x, src_y, w, h);
    if (g_band_recording) {
      if (BandTarget()) {
        RecordRepeat(r, 1, x, y);
        return;
      }
      FlushBands();
    }
    DrawRepeat(g_screen, *r, 1, x, y, disp_offset_x, disp_offset_y);
    return;
  }
  if (g_band_recording) {
    if (BandTarget() && FastCopyPair(src, g_screen)) {
      RecordRect(slot, x, y, src_x, src_y, w, h);
      return;
    }
    FlushBands();
  }
  SDL_Rect sr = {0, 0, 0, 0}, dr = {0, 0, 0, 0};
  if (CopyRect(g_screen, src, x, y, src_x, src_y, w, h, disp_offset_x, disp_offset_y, &sr, &dr))
    return;
  SDL_BlitSurface(src, &sr, g_screen, &dr);
}

// A row of copies of one rectangle, put together once: what n keyed copies
// leave behind is, at every pixel, the last copy's pixel that is not the
// key. Kept as runs of such pixels per row (already in the form the copy
// writes them), so drawing the row is a few plain memory copies with no
// look at the key or the target. The picture it was made from is kept too
// and compared on every use, so a sheet repainted or reloaded in between
// (whatever wrote into it) rebuilds the row.
namespace {

struct RepeatRow {
  SDL_Surface* src = nullptr;
  int src_x = 0, src_y = 0, w = 0, h = 0, step = 0, n = 0;
  bool keyed = false;
  Uint32 key = 0;
  std::vector<Uint32> from;  // the source rectangle, row after row
  int width = 0;             // (n - 1) * step + w
  struct Run {
    int x, len, at;  // start in the row, length, first pixel in px
  };
  std::vector<int> row_runs;  // runs of row r: [row_runs[r], row_runs[r + 1])
  std::vector<Run> runs;
  std::vector<Uint32> px;
  // For a single sprite whose written pixels have their top bit clear
  // (always so with a key): each row from its first written pixel to its
  // last, the pixels between not written marked by their top bit; drawn by
  // a select over the row, eight pixels at a time, instead of run by run.
  // Rows of copies (the backdrop's wide layers, long runs) go run by run.
  bool select = false;
  struct Span {
    int lo, hi, at;  // the written pixels of a row lie in [lo, hi), from full[at] on
  };
  std::vector<Span> spans;
  std::vector<Uint32> full;
  // In the row of n copies, [x0, x1) x [y0, y1): the box all written pixels
  // lie in, and the largest rectangle of pixels that are all written.
  struct Box {
    int x0, y0, x1, y1;
  };
  Box box = {0, 0, 0, 0}, core = {0, 0, 0, 0};
  unsigned last_use = 0;
  unsigned kept = 0;  // the band list that draws this row last
  int slot = 0;       // the slot the picture was in, its version and pixels then
  unsigned version = 0;
  const void* pixels = nullptr;
};

// The mark of a pixel a row of copies leaves as it is.
const Uint32 kUnwritten = 0x80000000u;

const Uint32* SourceRow(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                         static_cast<long>(y) * s->pitch) +
         x;
}

bool SamePixels(const RepeatRow& r, const SDL_Surface* src) {
  if (r.from.size() != static_cast<size_t>(r.w) * r.h) return false;  // not kept
  for (int j = 0; j < r.h; ++j)
    if (memcmp(SourceRow(src, r.src_x, r.src_y + j), &r.from[static_cast<size_t>(j) * r.w],
               static_cast<size_t>(r.w) * 4) != 0)
      return false;
  return true;
}

// Whether a row put together earlier still shows the slot's picture: the
// same surface, pixels and version of the slot say so at once; otherwise
// (and always while checking) the pixels are compared.
bool SameSource(RepeatRow& r, const SDL_Surface* src) {
  const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
  if (keyed != r.keyed || (keyed && src->format->colorkey != r.key)) return false;
  const bool unchanged =
      r.src == src && r.pixels == src->pixels && r.version == s_slot_version[r.slot];
  if (unchanged && !g_CheckPictureCaches) return true;
  if (!SamePixels(r, src)) {
    if (unchanged) ++g_StalePictureCaches;
    return false;
  }
  r.pixels = src->pixels;
  r.version = s_slot_version[r.slot];
  return true;
}

// The largest rectangle of set pixels of a w x h mask, found row by row:
// for each column, as high as the set pixels ending on the row, as wide as
// its neighbours at least as high.
RepeatRow::Box SolidBox(const std::vector<unsigned char>& mask, int w, int h) {
  RepeatRow::Box best = {0, 0, 0, 0};
  long long best_area = 0;
  std::vector<int> column(static_cast<size_t>(w), 0);
  std::vector<int> stack;
  for (int j = 0; j < h; ++j) {
    const unsigned char* m = &mask[static_cast<size_t>(j) * w];
    stack.clear();
    for (int i = 0; i <= w; ++i) {
      const int height = i < w ? (column[i] = m[i] ? column[i] + 1 : 0) : 0;
      while (!stack.empty() && column[stack.back()] >= height) {
        const int top = column[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (static_cast<long long>(top) * (i - left) > best_area) {
          best_area = static_cast<long long>(top) * (i - left);
          best = {left, j + 1 - top, i, j + 1};
        }
      }
      if (i < w) stack.push_back(i);
    }
  }
  return best;
}

void BuildRepeat(RepeatRow& r, SDL_Surface* src) {
  r.keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
  r.key = src->format->colorkey;
  r.pixels = src->pixels;
  r.version = s_slot_version[r.slot];
  r.from.resize(static_cast<size_t>(r.w) * r.h);
  for (int j = 0; j < r.h; ++j)
    memcpy(&r.from[static_cast<size_t>(j) * r.w], SourceRow(src, r.src_x, r.src_y + j),
           static_cast<size_t>(r.w) * 4);
  r.width = (r.n - 1) * r.step + r.w;
  std::vector<Uint32> row(static_cast<size_t>(r.width));
  std::vector<unsigned char> set(static_cast<size_t>(r.width));
  r.row_runs.assign(1, 0);
  r.runs.clear();
  r.px.clear();
  r.full.clear();
  r.spans.clear();
  // Keyed pixels are written without their top byte; others as they are,
  // which a select can draw only when no top bit is set.
  bool select = r.n == 1;
  if (!r.keyed)
    for (Uint32 v : r.from) select = select && !(v & kUnwritten);
  r.select = select;
  r.box = {r.width, r.h, 0, 0};
  std::vector<unsigned char> written;  // per pixel of the row of copies
  for (int j = 0; j < r.h; ++j) {
    std::fill(set.begin(), set.end(), 0);
    const Uint32* s = &r.from[static_cast<size_t>(j) * r.w];
    for (int k = 0; k < r.n; ++k)
      for (int i = 0; i < r.w; ++i) {
        if (r.keyed && s[i] == r.key) continue;
        row[k * r.step + i] = r.keyed ? s[i] & 0x00ffffffu : s[i];
        set[k * r.step + i] = 1;
      }
    int lo = r.width, hi = 0;
    for (int i = 0; i < r.width; ++i) {
      if (!set[i]) continue;
      if (i < lo) lo = i;
      hi = i + 1;
    }
    if (lo >= hi) {
      lo = hi = 0;
    } else {
      r.box = {std::min(r.box.x0, lo), std::min(r.box.y0, j), std::max(r.box.x1, hi), j + 1};
    }
    written.insert(written.end(), set.begin(), set.end());
    r.spans.push_back({lo, hi, static_cast<int>(r.full.size())});
    for (int i = lo; i < hi; ++i) r.full.push_back(set[i] ? row[i] : kUnwritten);
    for (int i = 0; i < r.width;) {
      if (!set[i]) {
        ++i;
        continue;
      }
      int e = i;
      while (e < r.width && set[e]) ++e;
      r.runs.push_back({i, e - i, static_cast<int>(r.px.size())});
      r.px.insert(r.px.end(), row.begin() + i, row.begin() + e);
      i = e;
    }
    r.row_runs.push_back(static_cast<int>(r.runs.size()));
  }
  r.core = SolidBox(written, r.width, r.h);
  // Only one of the two forms is drawn from.
  if (r.select) {
    std::vector<RepeatRow::Run>().swap(r.runs);
    std::vector<Uint32>().swap(r.px);
  } else {
    std::vector<Uint32>().swap(r.full);
  }
  // The source copy is only needed again to compare with while checking.
  if (!g_CheckPictureCaches) std::vector<Uint32>().swap(r.from);
}

// A row of n copies of a slot's rectangle, step apart, put together anew.
void StartRepeat(RepeatRow& r, int slot, SDL_Surface* src, int src_x, int src_y, int w, int h,
                 int step, int n) {
  r.slot = slot;
  r.src = src;
  r.src_x = src_x;
  r.src_y = src_y;
  r.w = w;
  r.h = h;
  r.step = step;
  r.n = n;
  BuildRepeat(r, src);
}

RepeatRow* FindRepeat(int slot, SDL_Surface* src, int src_x, int src_y, int w, int h, int step,
                      int n) {
  enum { KEEP = 24 };
  static RepeatRow rows[KEEP];
  static unsigned uses = 0;
  ++uses;
  RepeatRow* oldest = &rows[0];
  for (RepeatRow& r : rows) {
    if (r.src == src && r.src_x == src_x && r.src_y == src_y && r.w == w && r.h == h &&
        r.step == step && r.n == n) {
      // Checked once per kept list: nothing writes into a sheet while a
      // list is kept without drawing the list first.
      if (!RepeatKept(r) && !SameSource(r, src)) BuildRepeat(r, src);
      r.last_use = uses;
      return &r;
    }
    if (r.last_use < oldest->last_use) oldest = &r;
  }
  RepeatRow& r = *oldest;
  if (RepeatKept(r)) FlushBands();
  StartRepeat(r, slot, src, src_x, src_y, w, h, step, n);
  r.last_use = uses;
  return &r;
}

// Sprites by their runs of visible pixels: the pixels a keyed copy writes,
// as a row of one copy.
struct RunKey {
  const SDL_Surface* src;
  int x, y, w, h;
  bool operator==(const RunKey& o) const {
    return src == o.src && x == o.x && y == o.y && w == o.w && h == o.h;
  }
};
struct RunKeyHash {
  size_t operator()(const RunKey& k) const {
    uint64_t v = reinterpret_cast<uintptr_t>(k.src);
    for (int f : {k.x, k.y, k.w, k.h}) v = (v ^ static_cast<uint32_t>(f)) * 0x100000001b3ull;
    return static_cast<size_t>(v ^ (v >> 29));
  }
};

bool RunsWorthIt(const SDL_Surface* src, int src_x, int src_y, int w, int h) {
  return w >= 8 && h >= 2 && src_x >= 0 && src_y >= 0 && src_x + w <= src->w &&
         src_y + h <= src->h;
}

RepeatRow* FindSpriteRuns(int slot, SDL_Surface* src, int src_x, int src_y, int w, int h) {
  enum { KEEP_PIXELS = 1 << 23 };
  static std::unordered_map<RunKey, RepeatRow, RunKeyHash> sprites;
  static size_t kept_pixels = 0;
  // The sprites found last, by a few bits of their key: most drawings of a
  // frame find theirs there without a look into the map.
  enum { RECENT = 256 };
  static struct Recent {
    RunKey key;
    RepeatRow* row;
  } recent[RECENT];
  const RunKey key = {src, src_x, src_y, w, h};
  Recent& near = recent[RunKeyHash()(key) & (RECENT - 1)];
  RepeatRow* found = nullptr;
  // Compared field by field with the arguments, not with key: its fields,
  // just stored, read back two at a time would wait for the stores.
  const RunKey& k = near.key;
  if (near.row && k.src == src && k.x == src_x && k.y == src_y && k.w == w && k.h == h) {
    found = near.row;
  } else {
    auto it = sprites.find(key);
    if (it != sprites.end()) found = &it->second;
  }
  if (found) {
    near = {key, found};
    RepeatRow& r = *found;
    if (r.slot == slot && (RepeatKept(r) || SameSource(r, src))) return &r;
    if (RepeatKept(r)) FlushBands();
    r.slot = slot;
    BuildRepeat(r, src);
    return &r;
  }
  // Pictures of many sizes (tests, fuzzing) would pile up: start afresh.
  if (kept_pixels + static_cast<size_t>(w) * h > KEEP_PIXELS) {
    FlushBands();
    sprites.clear();
    for (Recent& e : recent) e.row = nullptr;
    kept_pixels = 0;
  }
  kept_pixels += static_cast<size_t>(w) * h;
  RepeatRow& r = sprites[key];
  StartRepeat(r, slot, src, src_x, src_y, w, h, w, 1);
  return &r;
}

}  // namespace

bool g_CheckPictureCaches = false;
int g_StalePictureCaches = 0;

void SlotChanged(int slot) {
  if (ValidSlot(slot)) Bump(slot);
}

void BltRectRepeat(int slot, int x, int y, int src_x, int src_y, int w, int h, int step, int n) {
  if (n <= 0 || !ValidSlot(slot) || !bitmap[slot] || !g_screen || w <= 0 || h <= 0) return;
  SDL_Surface* src = bitmap[slot];
  // Anything but a row of copies that lie wholly inside a sheet of the
  // fast-copy kind is drawn copy by copy.
  const long long width = static_cast<long long>(n - 1) * step + w;
  if (n == 1 || step <= 0 || width > 8192 || src_x < 0 || src_y < 0 || src_x + w > src->w ||
      src_y + h > src->h || !FastCopyPair(src, g_screen)) {
    for (int k = 0; k < n; ++k)
      BltRect(slot, static_cast<int>(x + static_cast<long long>(step) * k), y, src_x, src_y, w, h);
    return;
  }
  // Copies that do not overlap are put together a block of them at a time,
  // some 128 pixels wide, and the row is drawn block after block: the
  // block stays in the cache, and rows of different lengths share it.
  int block = n;
  if (step >= w) {
    block = (128 + step - 1) / step;
    if (block > n) block = n;
  }
  RepeatRow* r = FindRepeat(slot, src, src_x, src_y, w, h, step, block);
  if (g_band_recording) {
    if (BandTarget()) {
      RecordRepeat(r, n, x, y);
      return;
    }
    FlushBands();
  }
  DrawRepeat(g_screen, *r, n, x, y, disp_offset_x, disp_offset_y);
}

namespace {

// n pixels from a run; short runs without a call. Source and target never
// share memory, so the last four may overlap those copied already.
inline void CopyRun(Uint32* d, const Uint32* s, long long n) {
  if (n >= 16) {
    memcpy(d, s, static_cast<size_t>(n) * 4);
    return;
  }
#if defined(__SSE2__)
  if (n >= 4) {
    long long i = 0;
    for (; i + 4 <= n; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    if (i < n)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 4)));
    return;
  }
#endif
  for (long long i = 0; i < n; ++i) d[i] = s[i];
}

// n pixels of a row onto d: those whose top bit is clear, the others left
// as they are. Eight at a time, the last eight overlapping those done
// already where n is no multiple of eight (both give the same pixels).
inline void SelectRun(Uint32* d, const Uint32* s, long long n) {
  typedef Uint32 Px8 __attribute__((vector_size(32)));
  typedef Uint32 Px4 __attribute__((vector_size(16)));
  auto select = [](const Uint32* dd, const Uint32* ss, auto* out) {
    auto v = *out, old = *out;
    memcpy(&v, ss, sizeof v);
    memcpy(&old, dd, sizeof old);
    const auto keep = (v >> 31) * 0xffffffffu;
    *out = (keep & old) | (~keep & v);
  };
  // The overlapping last pixels are read before anything is written: read
  // after a write they would wait for it.
  if (n >= 8) {
    Px8 tail = {}, v = {};
    select(d + n - 8, s + n - 8, &tail);
    long long i = 0;
    for (; i + 8 <= n; i += 8) {
      select(d + i, s + i, &v);
      memcpy(d + i, &v, sizeof v);
    }
    if (i < n) memcpy(d + n - 8, &tail, sizeof tail);
    return;
  }
  if (n >= 4) {
    Px4 a = {}, b = {};
    select(d, s, &a);
    select(d + n - 4, s + n - 4, &b);
    memcpy(d, &a, sizeof a);
    memcpy(d + n - 4, &b, sizeof b);
    return;
  }
  for (long long i = 0; i < n; ++i)
    if (!(s[i] & kUnwritten)) d[i] = s[i];
}

// The pixels [lo, hi) of row j of a row of copies, its block put at bx on
// target row d.
inline void DrawRepeatPart(Uint32* d, const RepeatRow& r, long long j, long long bx, long long lo,
                           long long hi) {
  if (r.select) {
    const RepeatRow::Span& sp = r.spans[static_cast<size_t>(j)];
    if (lo < sp.lo) lo = sp.lo;
    if (hi > sp.hi) hi = sp.hi;
    if (lo < hi)
      SelectRun(d + (bx + lo), &r.full[static_cast<size_t>(sp.at + (lo - sp.lo))], hi - lo);
    return;
  }
  const RepeatRow::Run* run = r.runs.data() + r.row_runs[j];
  const RepeatRow::Run* const runs_end = r.runs.data() + r.row_runs[j + 1];
  if (lo == 0 && hi == r.width) {  // the whole block: no run is cut
    Uint32* const row = d + bx;
    for (; run < runs_end; ++run) CopyRun(row + run->x, &r.px[run->at], run->len);
    return;
  }
  for (; run < runs_end; ++run) {
    long long a = run->x, e = static_cast<long long>(run->x) + run->len;
    if (a < lo) a = lo;
    if (e > hi) e = hi;
    if (a >= e) continue;
    CopyRun(d + (bx + a), &r.px[static_cast<size_t>(run->at + (a - run->x))], e - a);
  }
}

// count copies at (x, y) shifted by (off_x, off_y) on t, from a row of r.n
// copies (all of them, or a block repeated when the copies do not overlap).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void DrawRepeat(SDL_Surface* t, const RepeatRow& r, int count, int x, int y, int off_x, int off_y,
                uint32_t over, long long over_y0) {
  const SDL_Rect& clip = t->clip_rect;
  const long long ox = static_cast<long long>(x) + off_x;
  const long long oy = static_cast<long long>(y) + off_y;
  long long j0 = clip.y - oy, j1 = clip.y + clip.h - oy;
  if (j0 < 0) j0 = 0;
  if (j1 > r.h) j1 = r.h;
  if (j0 >= j1) return;
  // Where each block goes and which of its pixels the clip rectangle keeps
  // is the same on every row.
  enum { MAX_PLACES = 80 };  // rows are at most 8192 pixels, blocks some 128 or more
  struct Place {
    long long bx, lo, hi;
  } places[MAX_PLACES];
  int n = 0;
  const int blocks = (count + r.n - 1) / r.n;
  const long long advance = static_cast<long long>(r.n) * r.step;
  for (int b = 0; b < blocks; ++b) {
    // Block b holds copies b * r.n on; the last one may hold fewer, and
    // those lie at its start.
    const int copies = count - b * r.n < r.n ? count - b * r.n : r.n;
    const long long bx = ox + advance * b;
    const long long bw = static_cast<long long>(copies - 1) * r.step + r.w;
    const long long lo = clip.x - bx > 0 ? clip.x - bx : 0;
    const long long hi = clip.x + clip.w - bx < bw ? clip.x + clip.w - bx : bw;
    if (lo >= hi) continue;
    if (n == MAX_PLACES) {  // not expected; drawn all the same
      for (long long j = j0; j < j1; ++j)
        DrawRepeatPart(
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + (oy + j) * t->pitch), r, j,
            bx, lo, hi);
      continue;
    }
    places[n++] = {bx, lo, hi};
  }
  if (n == 0) return;
  // Rows drawn over later in pairs from over_y0 on (bit i: rows over_y0 +
  // 2i and the next) are left out.
  auto drawn_over = [&](long long j) {
    return over && ((over >> ((oy + j - over_y0) >> 1)) & 1u);
  };
  Uint8* const pixels = static_cast<Uint8*>(t->pixels);
  if (r.select && n == 1) {  // a single sprite: one select per row
    const long long bx = places[0].bx, plo = places[0].lo, phi = places[0].hi;
    const RepeatRow::Span* const spans = r.spans.data();
    const Uint32* const full = r.full.data();
    for (long long j = j0; j < j1; ++j) {
      if (drawn_over(j)) continue;
      const RepeatRow::Span& sp = spans[j];
      const long long lo = plo > sp.lo ? plo : sp.lo, hi = phi < sp.hi ? phi : sp.hi;
      if (lo < hi)
        SelectRun(reinterpret_cast<Uint32*>(pixels + (oy + j) * t->pitch) + (bx + lo),
                  full + (sp.at + (lo - sp.lo)), hi - lo);
    }
    return;
  }
  for (long long j = j0; j < j1; ++j) {
    if (drawn_over(j)) continue;
    Uint32* d = reinterpret_cast<Uint32*>(pixels + (oy + j) * t->pitch);
    for (int p = 0; p < n; ++p) DrawRepeatPart(d, r, j, places[p].bx, places[p].lo, places[p].hi);
  }
}

}  // namespace

enum { MAX_COLUMNS = 1024 };
// The fast part of BltColumns: n <= 1024 columns of src onto t, shifted by
// (off_x, off_y), each clipped as BltRect clips it.
static void DrawColumns(SDL_Surface* t, SDL_Surface* src, int x, const int* ys, int src_x,
                        int src_y, int n, int h, int off_x, int off_y) {
  // Per column after clipping: its destination rows [top, end) and where
  // the source pixel of destination row y lies, as a byte offset into the
  // source less y source rows.
  static thread_local long long top[MAX_COLUMNS], end[MAX_COLUMNS], from[MAX_COLUMNS];
  const SDL_Rect& clip = t->clip_rect;
  const long long spitch = src->pitch;
  long long lo = 0, hi = 0;
  for (int i = 0; i < n; ++i) {
    top[i] = end[i] = 0;
    if (ys[i] == COLUMN_SKIP) continue;
    const long long sx = static_cast<long long>(src_x) + i;
    const long long dx = static_cast<long long>(x) + i + off_x;
    if (sx < 0 || sx >= src->w || dx < clip.x || dx >= clip.x + clip.w) continue;
    long long sy = src_y, ch = h, dy = static_cast<long long>(ys[i]) + off_y;
    if (sy < 0) {
      dy -= sy;
      ch += sy;
      sy = 0;
    }
    if (sy + ch > src->h) ch = src->h - sy;
    if (dy < clip.y) {
      sy += clip.y - dy;
      ch -= clip.y - dy;
      dy = clip.y;
    }
    if (dy + ch > clip.y + clip.h) ch = clip.y + clip.h - dy;
    if (ch <= 0) continue;
    top[i] = dy;
    end[i] = dy + ch;
    from[i] = (sy - dy) * spitch + sx * 4;
    if (lo == hi || dy < lo) lo = dy;
    if (dy + ch > hi) hi = dy + ch;
  }
  const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
  const Uint32 key = src->format->colorkey;
  const Uint8* spix = static_cast<const Uint8*>(src->pixels);
  const long long dx0 = static_cast<long long>(x) + off_x;
  // Row by row of the target: its pixels are written in order, and the
  // source pixels they come from lie on the few rows the offsets reach.
  for (long long y = lo; y < hi; ++y) {
    Uint32* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + y * t->pitch);
    const long long yoff = y * spitch;
    for (int i = 0; i < n; ++i) {
      if (y < top[i] || y >= end[i]) continue;
      const Uint32 v = *reinterpret_cast<const Uint32*>(spix + from[i] + yoff);
      if (!keyed)
        drow[dx0 + i] = v;
      else if (v != key)
        drow[dx0 + i] = v & 0x00ffffffu;
    }
  }
}

// The column pictures (the title's wobble, the melting play background):
// hundreds of one-pixel columns side by side. Copied column after column,
// every pixel is a cache line of its own; since no two columns share a
// destination pixel, the same copies done row by row give the same picture.
// Each column is clipped as BltRect clips it. Anything the fast copy does
// not cover (mosaic on, other pixel formats, drawing into the slot itself)
// goes column by column through BltFunction.
void BltColumns(int slot, int x, const int* ys, int src_x, int src_y, int n, int h) {
  if (!ValidSlot(slot) || !bitmap[slot] || !g_screen || n <= 0 || h <= 0) return;
  SDL_Surface* src = bitmap[slot];
  if (g_Mozaike > 1 || n > MAX_COLUMNS || !FastCopyPair(src, g_screen)) {
    for (int i = 0; i < n; ++i) {
      if (ys[i] == COLUMN_SKIP) continue;
      BltFunction(slot, x + i, ys[i], src_x + i, src_y, 1, h, 1.0f, 1.0f, 0, 255, 255, 255, 255,
                  0.0f, 0, 0);
    }
    return;
  }
  if (g_band_recording) {
    if (BandTarget()) {
      RecordColumns(slot, x, ys, src_x, src_y, n, h);
      return;
    }
    FlushBands();
  }
  DrawColumns(g_screen, src, x, ys, src_x, src_y, n, h, disp_offset_x, disp_offset_y);
}

// Sets the display offset that shifts every copy (the play scene's shake).
void BltOffset(int ox, int oy) {
  disp_offset_x = ox;
  disp_offset_y = oy;
}

// Clears the logical 640 x 360 picture of the drawing target to black.
void ClearSecondary() {
  if (!g_screen) return;
  if (g_band_recording) {
    if (BandTarget()) {
      RecordFill(SDL_MapRGBA(g_screen->format, 0, 0, 0, 255));
      return;
    }
    FlushBands();
  }
  SDL_Rect r = {0, 0, 640, 360};
  SDL_FillRect(g_screen, &r, SDL_MapRGBA(g_screen->format, 0, 0, 0, 255));
}

// Toggles drawing between the window and a slot's surface. Drawing never
// moves to an empty slot: the target must always exist.
void SwapToSecondary(int slot) {
  FlushBands();
  // A slot drawn into changes: the one left, the one drawing moves to.
  for (int i = 0; i < BITMAP_NUM; ++i)
    if (g_screen && bitmap[i] == g_screen) Bump(i);
  if (ValidSlot(slot)) Bump(slot);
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
  FlushBands();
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
  FlushBands();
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

// ---- Drawing in bands ------------------------------------------------------
//
// A play frame puts thousands of sprites all over the picture, each touching
// rows of the target far apart from the last one's: the picture keeps
// leaving the cache. Kept in a list instead and then drawn one band of rows
// at a time, each drawing clipped to the band, the band's rows stay in the
// cache while everything that touches them is drawn. Every kept drawing
// works pixel by pixel (what it writes depends on the source and that very
// target pixel only; nothing that reads the target itself is kept), and
// within a band the order is the original one, so the picture is the same.

bool g_band_recording = false;
thread_local long long g_band_lo = -(1LL << 40), g_band_hi = 1LL << 40;

namespace {

enum BandKind { BAND_RECT, BAND_REPEAT, BAND_COLUMNS, BAND_FILL, BAND_BLEND, BAND_MOSAIC };
enum { BAND_ROWS = 60 };  // six bands of the 360-row picture

struct BandOp {
  BandOp() {}  // made in the thousands a frame: every kind sets what it reads
  int kind;
  SDL_Rect clip;
  int off_x, off_y;
  SDL_Surface* src;
  RepeatRow* row;
  int x, y, sx, sy, w, h, n;
  float fr, fg, fb, fa;
  Uint32 colour;
  size_t ys;  // columns: first of its n offsets in s_band_ys
};

int s_band_depth = 0;
SDL_Surface* s_band_target = nullptr;
std::vector<BandOp> s_band_ops;
// Where each kept drawing may write and where it is sure to write every
// pixel, in target pixels, cut to its clip rectangle: [x0, x1) x [y0, y1)
// and [sx0, sx1) x [sy0, sy1). Kept beside the drawings, so that finding
// those drawn over reads nothing else.
struct Cover {
  int x0, y0, x1, y1;
  int sx0, sy0, sx1, sy1;
};
const int kNeverHidden = INT_MIN;  // x0 of the kinds never left out
std::vector<Cover> s_covers;
std::vector<int> s_band_ys;
unsigned s_band_list = 1;  // numbers the lists; a repeat row remembers the last that uses it
// The kept drawings of band b are s_band_ops[i] for i in s_lists[b], in
// their order.
std::vector<std::vector<int>> s_lists;
// The bands by how much they hold, most first: shared out in this order, the
// last band taken is a small one, and neither thread waits long for the other.
std::vector<int> s_order;

// The drawing target can take kept drawings: a new target first draws what
// was kept for the old one.
bool BandTarget() {
  if (g_screen != s_band_target) {
    FlushBands();
    s_band_target = g_screen;
  }
  const SDL_Surface* t = s_band_target;
  return t && t->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(t) && t->h > 0;
}

bool RepeatKept(const RepeatRow& r) {
  return r.kept == s_band_list && !s_band_ops.empty();
}

// The part of the logical picture a fill covers: [x0, x1) x [y0, y1).
struct FillArea {
  int x0, y0, x1, y1;
};
FillArea FillRect(const SDL_Rect& c) {
  return {c.x > 0 ? c.x : 0, c.y > 0 ? c.y : 0, c.x + c.w < 640 ? c.x + c.w : 640,
          c.y + c.h < 360 ? c.y + c.h : 360};
}

// A rectangle of target pixels, [x0, x1) x [y0, y1).
struct Area {
  long long x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  Area Cut(const SDL_Rect& c) const {
    return {std::max(x0, static_cast<long long>(c.x)), std::max(y0, static_cast<long long>(c.y)),
            std::min(x1, static_cast<long long>(c.x) + c.w),
            std::min(y1, static_cast<long long>(c.y) + c.h)};
  }
};

// Where a kept drawing of a kind that may be left out, its fields all set,
// may write and is sure to write.
void SetCover(const BandOp& op, Cover* cover) {
  Area may, sure = {0, 0, 0, 0};
  if (op.kind == BAND_FILL) {
    const FillArea f = FillRect(op.clip);
    may = sure = {f.x0, f.y0, f.x1, f.y1};
  } else {
    const RepeatRow& r = *op.row;
    const long long ox = static_cast<long long>(op.x) + op.off_x;
    const long long oy = static_cast<long long>(op.y) + op.off_y;
    if (op.n == r.n) {  // exactly the row of copies
      may = Area{ox + r.box.x0, oy + r.box.y0, ox + r.box.x1, oy + r.box.y1}.Cut(op.clip);
      sure = Area{ox + r.core.x0, oy + r.core.y0, ox + r.core.x1, oy + r.core.y1}.Cut(op.clip);
    } else {  // blocks of it side by side, or part of one
      may = Area{ox, oy + r.box.y0, ox + static_cast<long long>(op.n - 1) * r.step + r.w,
                 oy + r.box.y1}
                .Cut(op.clip);
    }
  }
  // Cut to the clip rectangle, a drawing that writes anything lies on the target.
  if (may.Empty()) may = {0, 0, 0, 0};
  if (sure.Empty()) sure = {0, 0, 0, 0};
  *cover = {static_cast<int>(may.x0),  static_cast<int>(may.y0),  static_cast<int>(may.x1),
            static_cast<int>(may.y1),  static_cast<int>(sure.x0), static_cast<int>(sure.y0),
            static_cast<int>(sure.x1), static_cast<int>(sure.y1)};
}

// A new entry for rows [lo, hi) of the target, cut to the clip rectangle
// when the drawing honours it; null when nothing would be drawn.
BandOp* NewOp(int kind, long long lo, long long hi, bool clipped) {
  const SDL_Surface* t = s_band_target;
  const SDL_Rect& c = t->clip_rect;
  long long top = 0, bottom = t->h;
  if (clipped) {
    if (c.y > top) top = c.y;
    if (c.y + c.h < bottom) bottom = c.y + c.h;
  }
  if (lo < top) lo = top;
  if (hi > bottom) hi = bottom;
  if (lo >= hi) return nullptr;
  s_band_ops.emplace_back();
  BandOp& op = s_band_ops.back();
  op.kind = kind;
  op.clip = c;
  op.off_x = disp_offset_x;
  op.off_y = disp_offset_y;
  s_covers.push_back({kNeverHidden, 0, 0, 0, 0, 0, 0, 0});
  const int last_band = (t->h - 1) / BAND_ROWS;
  if (static_cast<int>(s_lists.size()) <= last_band)
    s_lists.resize(static_cast<size_t>(last_band) + 1);
  const int index = static_cast<int>(s_band_ops.size()) - 1;
  const int first = static_cast<int>(lo) / BAND_ROWS, last = static_cast<int>(hi - 1) / BAND_ROWS;
  for (int b = first; b <= last; ++b) s_lists[b].push_back(index);
  return &op;
}

void RecordRect(int slot, int x, int y, int src_x, int src_y, int w, int h) {
  const long long top = static_cast<long long>(y) + disp_offset_y;
  BandOp* op = NewOp(BAND_RECT, top, top + h, true);
  if (!op) return;
  op->src = bitmap[slot];
  op->x = x;
  op->y = y;
  op->sx = src_x;
  op->sy = src_y;
  op->w = w;
  op->h = h;
}

void RecordRepeat(RepeatRow* r, int count, int x, int y) {
  const long long top = static_cast<long long>(y) + disp_offset_y;
  BandOp* op = NewOp(BAND_REPEAT, top, top + r->h, true);
  if (!op) return;
  op->row = r;
  op->n = count;
  op->x = x;
  op->y = y;
  r->kept = s_band_list;
  SetCover(*op, &s_covers.back());
}

void RecordColumns(int slot, int x, const int* ys, int src_x, int src_y, int n, int h) {
  long long top = 0, bottom = 0;
  bool any = false;
  for (int i = 0; i < n; ++i) {
    if (ys[i] == COLUMN_SKIP) continue;
    const long long t = static_cast<long long>(ys[i]) + disp_offset_y;
    if (!any || t < top) top = t;
    if (!any || t + h > bottom) bottom = t + h;
    any = true;
  }
  if (!any) return;
  BandOp* op = NewOp(BAND_COLUMNS, top, bottom, true);
  if (!op) return;
  op->src = bitmap[slot];
  op->x = x;
  op->sx = src_x;
  op->sy = src_y;
  op->n = n;
  op->h = h;
  op->ys = s_band_ys.size();
  s_band_ys.insert(s_band_ys.end(), ys, ys + n);
}

void RecordFill(Uint32 colour) {
  BandOp* op = NewOp(BAND_FILL, 0, 360, true);
  if (!op) return;
  op->colour = colour;
  SetCover(*op, &s_covers.back());
}

// SDL_FillRect of the logical picture on a 32-bit target: the colour word in
// every pixel of the rectangle inside the clip rectangle.
void FillClipped(SDL_Surface* t, Uint32 colour) {
  const FillArea a = FillRect(t->clip_rect);
  const int x0 = a.x0, x1 = a.x1;
  for (int y = a.y0; y < a.y1; ++y) {
    Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) +
                                          static_cast<long>(y) * t->pitch);
    std::fill(d + x0, d + (x1 > x0 ? x1 : x0), colour);
  }
}

// A kept drawing onto t, a view of the target with the clip rectangle of
// the band being drawn; it touches no state of the game.
void RunOp(SDL_Surface* t, const BandOp& op) {
  switch (op.kind) {
    case BAND_RECT: {
      SDL_Rect sr, dr;
      CopyRect(t, op.src, op.x, op.y, op.sx, op.sy, op.w, op.h, op.off_x, op.off_y, &sr, &dr);
      break;
    }
    case BAND_REPEAT:
      DrawRepeat(t, *op.row, op.n, op.x, op.y, op.off_x, op.off_y);
      break;
    case BAND_COLUMNS:
      DrawColumns(t, op.src, op.x, &s_band_ys[op.ys], op.sx, op.sy, op.n, op.h, op.off_x,
                  op.off_y);
      break;
    case BAND_FILL:
      FillClipped(t, op.colour);
      break;
    case BAND_BLEND:
      rgb_blend(op.src, t, op.x, op.y, op.sx, op.sy, op.w, op.h, op.fr, op.fg, op.fb, op.fa);
      break;
    case BAND_MOSAIC:
      BltMozaiku(op.src, t, op.x, op.y, op.sx, op.sy, op.w, op.h, op.n);
      break;
  }
}

// ---- Drawings wholly drawn over --------------------------------------------
//
// With every pool full, most sprites of a frame are drawn over by later
// ones before the frame is shown. Going through a band's kept drawings last
// to first, the band is marked in cells of 2 x 2 pixels where a later
// drawing is sure to write every pixel (the largest rectangle of a sprite
// that has no transparent pixel, a fill); a row of copies or a fill whose
// every pixel in the band lies in such cells is left out there, and of a
// row of copies drawn, so are the pairs of rows that lie in them. Every kept
// drawing works pixel by pixel, so what a left-out drawing would have
// written, or what a drawing in between would have made of it, is
// overwritten all the same.

enum { CELL = 2 };
// A band's cell rows (at most 32) as bits; all of them: the drawing is left out.
const uint32_t kAllOver = ~0u;
static_assert(BAND_ROWS / CELL <= 32, "a band's cell rows fit in a mask");
static_assert(BAND_ROWS % CELL == 0, "bands start on a whole cell");

// A band's cells, column by column: bit i of a column is set where its
// cell in row i is drawn over. A drawing's rows drawn over all along it are
// those set in every column it touches.
typedef uint32_t Columns8 __attribute__((vector_size(32)));

// The rows set in every one of columns [a, e), a < e.
inline uint32_t SetInAll(const uint32_t* columns, int a, int e) {
  const uint32_t* c = columns + a;
  const int n = e - a;
  uint32_t all = ~0u;
  if (n < 8) {
    for (int i = 0; i < n; ++i) all &= c[i];
    return all;
  }
  // Eight at a time, the last eight overlapping those done already.
  Columns8 v, w;
  memcpy(&v, c + n - 8, sizeof v);
  for (int i = 0; i + 8 <= n; i += 8) {
    memcpy(&w, c + i, sizeof w);
    v &= w;
  }
  for (int i = 0; i < 8; ++i) all &= v[i];
  return all;
}

// Sets the rows of mask in columns [a, e), a < e.
inline void SetInEach(uint32_t* columns, int a, int e, uint32_t mask) {
  uint32_t* c = columns + a;
  const int n = e - a;
  if (n < 8) {
    for (int i = 0; i < n; ++i) c[i] |= mask;
    return;
  }
  // The overlapping last eight are read before anything is written: read
  // after a write they would wait for it.
  const Columns8 m = {mask, mask, mask, mask, mask, mask, mask, mask};
  Columns8 tail, v;
  memcpy(&tail, c + n - 8, sizeof tail);
  tail |= m;
  for (int i = 0; i + 8 <= n; i += 8) {
    memcpy(&v, c + i, sizeof v);
    v |= m;
    memcpy(c + i, &v, sizeof v);
  }
  memcpy(c + n - 8, &tail, sizeof tail);
}

// Rows [a, e) of a band's cells, 0 <= a < e <= 32, as bits.
inline uint32_t CellRows(int a, int e) {
  return static_cast<uint32_t>((1ull << e) - (1ull << a));
}

// Which of band b's kept drawings, rows [y0, y1) of t, are drawn over
// there: hidden[k] for its k-th, kAllOver for one wholly drawn over, else
// its cell rows that are.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void FindHidden(const SDL_Surface* t, int b, int y0, int y1, std::vector<uint32_t>* hidden) {
  static thread_local std::vector<uint32_t> columns;
  columns.assign(static_cast<size_t>((t->w + CELL - 1) / CELL), 0);
  uint32_t* const cover = columns.data();
  const std::vector<int>& list = s_lists[b];
  hidden->assign(list.size(), 0);
  const SDL_Rect band = {0, static_cast<Sint16>(y0), static_cast<Uint16>(t->w),
                         static_cast<Uint16>(y1 - y0)};
  for (size_t k = list.size(); k-- > 0;) {
    const Cover& c = s_covers[static_cast<size_t>(list[k])];
    if (c.x0 == kNeverHidden) continue;
    const Area may = Area{c.x0, c.y0, c.x1, c.y1}.Cut(band);
    const Area sure = Area{c.sx0, c.sy0, c.sx1, c.sy1}.Cut(band);
    if (may.Empty()) {
      (*hidden)[k] = kAllOver;
      continue;
    }
    // The cells the drawing touches (y0 is a whole cell), and those of
    // them drawn over.
    const int cx0 = static_cast<int>(may.x0 / CELL);
    const int cx1 = static_cast<int>((may.x1 - 1) / CELL) + 1;
    const uint32_t rows = CellRows(static_cast<int>((may.y0 - y0) / CELL),
                                   static_cast<int>((may.y1 - 1 - y0) / CELL) + 1);
    const uint32_t over = SetInAll(cover, cx0, cx1) & rows;
    if (over == rows) {
      (*hidden)[k] = kAllOver;
      continue;
    }
    (*hidden)[k] = over;
    // The cells wholly inside what it is sure to write.
    const int sx0 = static_cast<int>((sure.x0 + CELL - 1) / CELL);
    const int sx1 = static_cast<int>(sure.x1 / CELL);
    const int sy0 = static_cast<int>((sure.y0 - y0 + CELL - 1) / CELL);
    const int sy1 = static_cast<int>((sure.y1 - y0) / CELL);
    if (sure.Empty() || sx0 >= sx1 || sy0 >= sy1) continue;
    SetInEach(cover, sx0, sx1, CellRows(sy0, sy1));
  }
}

// Band b's kept drawings, in their order, onto a view of the target, but
// for those drawn over there.
void DrawBand(SDL_Surface* view, int b) {
  const int y0 = b * BAND_ROWS, y1 = y0 + BAND_ROWS < view->h ? y0 + BAND_ROWS : view->h;
  static thread_local std::vector<uint32_t> hidden;
  FindHidden(view, b, y0, y1, &hidden);
  g_band_lo = y0;
  g_band_hi = y1;
  const std::vector<int>& list = s_lists[b];
  for (size_t k = 0; k < list.size(); ++k) {
    const uint32_t over = hidden[k];
    if (over == kAllOver) continue;
    const BandOp& op = s_band_ops[list[k]];
    SDL_Rect c = op.clip;
    const int top = c.y > y0 ? c.y : y0, bottom = c.y + c.h < y1 ? c.y + c.h : y1;
    c.y = static_cast<Sint16>(top);
    c.h = static_cast<Uint16>(bottom > top ? bottom - top : 0);
    view->clip_rect = c;
    if (over && op.kind == BAND_REPEAT)
      DrawRepeat(view, *op.row, op.n, op.x, op.y, op.off_x, op.off_y, over, y0);
    else
      RunOp(view, op);
  }
  g_band_lo = -(1LL << 40);
  g_band_hi = 1LL << 40;
}

// ---- A second drawing thread -----------------------------------------------
//
// The bands share no pixel, so two threads can draw them side by side: the
// main thread and one worker take the next band not taken yet until none is
// left (the fullest first). A few drawings are drawn on one thread. The
// worker sleeps between frames; when the last frame's drawing was shared,
// BeginBandedDraw wakes it, so that it is spinning, ready, by the time the
// frame's drawing is kept and drawn.

int s_draw_threads = 0;  // 0: as many as the game may run on, at most 2

struct BandWorker {
  std::mutex m;
  std::condition_variable cv;
  bool sleeping = false;         // under m
  std::atomic<unsigned> job{0};  // numbers the flushes shared with the worker
  std::atomic<unsigned> wake{0};
  std::atomic<unsigned> done{0};    // the last job the worker finished
  std::atomic<unsigned> claim{0};   // job * 4 + 0 open, 1 taken by the worker, 2 closed
  std::atomic<int> next_band{0};
  int bands = 0;
  SDL_Surface* target = nullptr;
};
BandWorker* s_worker = nullptr;
bool s_shared_last = false;  // the last flush was shared with the worker

// The bands of the flush being drawn, taken one after another.
void DrawBands(BandWorker* w, SDL_Surface* t, int bands) {
  SDL_Surface view = *t;
  if (!w) {
    for (int b = 0; b < bands; ++b) DrawBand(&view, b);
    return;
  }
  for (int k; (k = w->next_band.fetch_add(1, std::memory_order_relaxed)) < bands;)
    DrawBand(&view, s_order[k]);
}

void WorkerLoop(BandWorker* w) {
  using Clock = std::chrono::steady_clock;
  unsigned seen_job = 0, seen_wake = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(w->m);
      w->sleeping = true;
      w->cv.wait(lock, [&] { return w->job.load() != seen_job || w->wake.load() != seen_wake; });
      w->sleeping = false;
    }
    seen_wake = w->wake.load();
    // Spin while drawing is near: two milliseconds after waking, a fraction
    // of one after a job.
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(2);
    for (unsigned spins = 0;; ++spins) {
      const unsigned job = w->job.load(std::memory_order_acquire);
      if (job != seen_job) {
        seen_job = job;
        unsigned open = job * 4u;
        if (w->claim.compare_exchange_strong(open, job * 4u + 1u, std::memory_order_acq_rel)) {
          DrawBands(w, w->target, w->bands);
          w->done.store(job, std::memory_order_release);
        }
        until = Clock::now() + std::chrono::microseconds(300);
        continue;
      }
      if (w->wake.load(std::memory_order_relaxed) != seen_wake) {
        seen_wake = w->wake.load();
        until = Clock::now() + std::chrono::milliseconds(2);
      }
      if ((spins & 255u) == 0) {
        if (Clock::now() > until) break;
        // Sharing a processor with the main thread, spinning would only
        // keep it from its work.
        std::this_thread::yield();
      }
#if defined(__SSE2__)
      _mm_pause();
#endif
    }
  }
}

// The processors this process may run on (a taskset or container may allow
// fewer than the machine has).
int UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

// A child made by fork has no thread of its parent's: it starts its own.
void ForgetWorker() {
  s_worker = nullptr;
  s_shared_last = false;
}

// The worker, started when first wanted; null when drawing stays on one thread.
BandWorker* Worker() {
  if (s_worker) return s_worker;
  static const int usable = UsableProcessors();
  const int threads = s_draw_threads != 0 ? s_draw_threads : (usable >= 2 ? 2 : 1);
  if (threads < 2) return nullptr;
  static const bool forget_on_fork = pthread_atfork(nullptr, nullptr, ForgetWorker) == 0;
  (void)forget_on_fork;
  // Never freed: the thread sleeps in it until the process ends.
  BandWorker* w = new BandWorker;
  try {
    std::thread(WorkerLoop, w).detach();
  } catch (...) {
    delete w;
    s_draw_threads = 1;
    return nullptr;
  }
  s_worker = w;
  return w;
}

void Notify(BandWorker* w) {
  std::lock_guard<std::mutex> lock(w->m);
  if (w->sleeping) w->cv.notify_one();
}

}  // namespace

void SetDrawThreads(int n) {
  s_draw_threads = n;
}

void FlushBands() {
  if (s_band_ops.empty()) return;
  SDL_Surface* t = s_band_target;
  const bool recording = g_band_recording;
  SDL_Surface* const screen = g_screen;
  g_band_recording = false;
  g_screen = t;
  const int bands = (t->h + BAND_ROWS - 1) / BAND_ROWS;
  size_t entries = 0;
  for (int b = 0; b < bands; ++b) entries += s_lists[b].size();
  // A few drawings are not worth a second thread.
  BandWorker* w = bands > 1 && entries >= 8 && s_draw_threads != 1 ? Worker() : nullptr;
  s_shared_last = w != nullptr;
  if (w) {
    s_order.resize(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) s_order[b] = b;
    std::stable_sort(s_order.begin(), s_order.end(), [](int a, int b) {
      return s_lists[a].size() > s_lists[b].size();
    });
    const unsigned job = w->job.load(std::memory_order_relaxed) + 1u;
    w->target = t;
    w->bands = bands;
    w->next_band.store(0, std::memory_order_relaxed);
    w->claim.store(job * 4u, std::memory_order_relaxed);
    w->job.store(job, std::memory_order_release);
    Notify(w);
    DrawBands(w, t, bands);
    // The worker either never came (and now will not) or is drawing its last band.
    unsigned open = job * 4u;
    if (!w->claim.compare_exchange_strong(open, job * 4u + 2u, std::memory_order_acq_rel)) {
      for (unsigned spins = 0; w->done.load(std::memory_order_acquire) != job; ++spins)
        if (spins > 4096) std::this_thread::yield();
    }
  } else {
    DrawBands(nullptr, t, bands);
  }
  g_screen = screen;
  g_band_recording = recording;
  for (std::vector<int>& list : s_lists) list.clear();
  s_band_ops.clear();
  s_covers.clear();
  s_band_ys.clear();
  ++s_band_list;
}

namespace {

// A blend or a mosaic of a surface onto the target at (dx, dy), kept: false
// (with what was kept drawn) when it cannot be, else *op is its entry, or
// null when it would draw nothing.
bool KeepPicture(int kind, SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy,
                 int w, int h, BandOp** op) {
  // A source SDL must lock is drawn at once: the bands may be drawn on two
  // threads, and locking is not theirs to share.
  if (dst != g_screen || src == dst || SDL_MUSTLOCK(src) || !BandTarget()) {
    FlushBands();
    return false;
  }
  *op = NewOp(kind, dy, static_cast<long long>(dy) + h, false);
  if (*op) {
    (*op)->src = src;
    (*op)->x = dx;
    (*op)->y = dy;
    (*op)->sx = sx;
    (*op)->sy = sy;
    (*op)->w = w;
    (*op)->h = h;
  }
  return true;
}

}  // namespace

bool BandRecordBlend(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w,
                     int h, float fr, float fg, float fb, float fa) {
  BandOp* op;
  if (!KeepPicture(BAND_BLEND, src, dst, dx, dy, sx, sy, w, h, &op)) return false;
  if (op) {
    op->fr = fr;
    op->fg = fg;
    op->fb = fb;
    op->fa = fa;
  }
  return true;
}

bool BandRecordMosaic(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w,
                      int h, int cell) {
  BandOp* op;
  if (!KeepPicture(BAND_MOSAIC, src, dst, dx, dy, sx, sy, w, h, &op)) return false;
  if (op) op->n = cell;
  return true;
}

void BeginBandedDraw() {
  if (s_band_depth++ > 0) return;
  s_band_target = g_screen;
  g_band_recording = true;
  if (s_shared_last && s_worker) {
    s_worker->wake.fetch_add(1);
    Notify(s_worker);
  }
}

void EndBandedDraw() {
  if (s_band_depth == 0 || --s_band_depth > 0) return;
  FlushBands();
  g_band_recording = false;
  s_band_target = nullptr;
}
