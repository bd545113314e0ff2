// The SDL 1.2 video calls the game makes, for the browser: every surface,
// the screen included, is plain memory in the program's heap, copied and
// filled here with SDL 1.2's rules (clipping, colour keys, format
// conversion). The game makes no surface with an alpha channel and sets no
// surface alpha, so neither is blended here. The finished screen goes to
// the page's canvas once per frame, in SDL_Flip.
#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "platform/pixels.h"
#include "platform/web/browser.h"

namespace {

// Owned here: SDL_FreeSurface ignores this surface, so code that replaces or drops the screen must
// clear this pointer before freeing it.
SDL_Surface* s_video;  // the screen, from SDL_SetVideoMode
Uint32* s_rgba;        // the screen's pixels in the canvas's byte order
int s_rgba_pixels;

// Position of the mask's lowest set bit: 0x00ff0000 gives 16. A zero mask is answered first, since
// the loop would never end on it.
int Shift(Uint32 mask) {
  int s = 0;
  if (!mask) return 0;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// How many of 8 bits a channel lacks: 0x7c00 has five set bits, so 3. An absent channel gives 8,
// which makes SDL_MapRGBA shift its value away entirely.
int Loss(Uint32 mask) {
  int bits = 0;
  for (mask >>= Shift(mask); mask & 1u; mask >>= 1) ++bits;
  return 8 - bits;
}

// Up to 8 bits the format gets a palette and the masks are ignored; the colours start out black,
// as calloc leaves them. Deeper formats have no palette, and a null palette is how the rest of the
// code tells the two apart. The caller owns the result and releases it with FreeFormat.
SDL_PixelFormat* NewFormat(int bpp, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
  SDL_PixelFormat* f = static_cast<SDL_PixelFormat*>(calloc(1, sizeof(SDL_PixelFormat)));
  if (!f) return nullptr;
  f->BitsPerPixel = static_cast<Uint8>(bpp);
  f->BytesPerPixel = static_cast<Uint8>((bpp + 7) / 8);
  f->alpha = 255;
  if (bpp <= 8) {
    SDL_Palette* p = static_cast<SDL_Palette*>(calloc(1, sizeof(SDL_Palette)));
    // Room for 256 colours is made whatever the depth, while ncolors says how many count.
    SDL_Color* c = static_cast<SDL_Color*>(calloc(256, sizeof(SDL_Color)));
    if (!p || !c) {
      free(p);
      free(c);
      free(f);
      return nullptr;
    }
    p->ncolors = 1 << bpp;
    p->colors = c;
    f->palette = p;
    f->Rloss = f->Gloss = f->Bloss = f->Aloss = 8;
    return f;
  }
  f->Rmask = r, f->Gmask = g, f->Bmask = b, f->Amask = a;
  f->Rshift = static_cast<Uint8>(Shift(r)), f->Rloss = static_cast<Uint8>(Loss(r));
  f->Gshift = static_cast<Uint8>(Shift(g)), f->Gloss = static_cast<Uint8>(Loss(g));
  f->Bshift = static_cast<Uint8>(Shift(b)), f->Bloss = static_cast<Uint8>(Loss(b));
  f->Ashift = static_cast<Uint8>(Shift(a)), f->Aloss = static_cast<Uint8>(Loss(a));
  return f;
}

void FreeFormat(SDL_PixelFormat* f) {
  if (!f) return;
  // The colours hang from the palette, so they must go before it does.
  if (f->palette) free(f->palette->colors);
  free(f->palette);
  free(f);
}

// One channel widened back to 8 bits as SDL 1.2 does (low bits repeated).
Uint8 Widen(Uint32 pixel, Uint32 mask, int shift, int loss) {
  if (!mask) return 0;
  Uint32 v = (pixel & mask) >> shift;
  if (loss <= 0) return static_cast<Uint8>(v);
  // For a five-bit channel (loss 3), 16 becomes 128 + (16 >> 2) = 132 and 31 becomes 248 + 7 =
  // 255, so full intensity stays full.
  Uint32 wide = v << loss;
  if (8 - 2 * loss > 0) wide += v >> (8 - 2 * loss);
  return static_cast<Uint8>(wide > 255 ? 255 : wide);
}

// Formats with palettes never count as the same, because equal indexes may stand for different
// colours; such copies go through the colours pixel by pixel.
bool SameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
  return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
         a->Bmask == b->Bmask && a->Amask == b->Amask && !a->palette && !b->palette;
}

// A format of whole 8-bit channels in 24 or 32 bits, as the pictures and
// the screen have.
bool ByteChannels(const SDL_PixelFormat* f) {
  return !f->palette && f->BytesPerPixel >= 3 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
}

// The shifts that move each channel of one such format into another: what
// SDL_GetRGB then SDL_MapRGB give (an opaque alpha where there is one).
struct ChannelMove {
  int from[3], to[3];
  Uint32 opaque;  // the destination's alpha bits
};

// Valid only between formats that pass ByteChannels. CopyRect computes it for every copy but uses
// it only when both do.
ChannelMove MoveOf(const SDL_PixelFormat* sf, const SDL_PixelFormat* df) {
  return {{sf->Rshift, sf->Gshift, sf->Bshift}, {df->Rshift, df->Gshift, df->Bshift}, df->Amask};
}

// One row of w pixels, sb and db bytes each.
void MoveRow(const ChannelMove m, const Uint8* s, int sb, Uint8* d, int db, int w) {
  for (int x = 0; x < w; ++x, s += sb, d += db) {
    const Uint32 v =
        s[0] | s[1] << 8 | s[2] << 16 | (sb == 4 ? static_cast<Uint32>(s[3]) << 24 : 0);
    // Each channel is brought down to bits 0 to 7, masked, and moved up to its new place. From
    // 0x00RRGGBB to a format with red lowest, red goes from shift 16 to shift 0.
    const Uint32 out = ((v >> m.from[0]) & 255u) << m.to[0] | ((v >> m.from[1]) & 255u) << m.to[1] |
                       ((v >> m.from[2]) & 255u) << m.to[2] | m.opaque;
    d[0] = static_cast<Uint8>(out), d[1] = static_cast<Uint8>(out >> 8),
    d[2] = static_cast<Uint8>(out >> 16);
    // With 3-byte pixels a fourth byte would already belong to the next pixel, or lie past the end
    // of the row.
    if (db == 4) d[3] = static_cast<Uint8>(out >> 24);
  }
}

// The copy of a clipped rectangle, by the rules of SDL 1.2's blits.
void CopyRect(SDL_Surface* src, const SDL_Rect& sr, SDL_Surface* dst, const SDL_Rect& dr) {
  const SDL_PixelFormat* sf = src->format;
  const SDL_PixelFormat* df = dst->format;
  const int sb = sf->BytesPerPixel, db = df->BytesPerPixel;
  const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
  // Alpha bits are dropped from the key here and from each pixel below, so they can't keep a pixel
  // from matching.
  const Uint32 key = sf->colorkey & ~sf->Amask;
  // A keyed source can't be copied row by row, since its key pixels must leave the destination as
  // it was.
  const bool plain = SameFormat(sf, df) && !keyed;
  // A picture loaded into the screen's format: the start-up's largest work.
  const bool shifts = !keyed && ByteChannels(sf) && ByteChannels(df);
  const ChannelMove move = MoveOf(sf, df);
  for (int row = 0; row < sr.h; ++row) {
    // Rows are taken in the order that keeps an overlapping copy within one
    // surface intact.
    int y = (src == dst && dr.y > sr.y) ? sr.h - 1 - row : row;
    const Uint8* s = static_cast<const Uint8*>(src->pixels) + (sr.y + y) * src->pitch + sr.x * sb;
    Uint8* d = static_cast<Uint8*>(dst->pixels) + (dr.y + y) * dst->pitch + dr.x * db;
    if (plain) {
      // memmove rather than memcpy, because source and destination can overlap within a row when a
      // surface is copied sideways onto itself.
      memmove(d, s, static_cast<size_t>(sr.w) * sb);
      continue;
    }
    if (shifts) {
      MoveRow(move, s, sb, d, db, sr.w);
      continue;
    }
    for (int x = 0; x < sr.w; ++x) {
      Uint32 v = ReadRawPixel(s + x * sb, sb);
      if (keyed && (v & ~sf->Amask) == key) continue;
      Uint8 r, g, b;
      SDL_GetRGB(v, sf, &r, &g, &b);
      WriteRawPixel(d + x * db, db, SDL_MapRGB(df, r, g, b));
    }
  }
}

}  // namespace

extern "C" {

// The pixels stay the caller's: SDL_PREALLOC keeps SDL_FreeSurface from freeing them, so they must
// outlive the surface.
SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int w, int h, int depth, int pitch, Uint32 r,
                                      Uint32 g, Uint32 b, Uint32 a) {
  if (w < 0 || h < 0 || (depth != 8 && depth != 16 && depth != 24 && depth != 32)) {
    SDL_SetError("Unsupported surface");
    return nullptr;
  }
  SDL_Surface* s = static_cast<SDL_Surface*>(calloc(1, sizeof(SDL_Surface)));
  if (!s) return nullptr;
  s->format = NewFormat(depth, r, g, b, a);
  if (!s->format) {
    free(s);
    return nullptr;
  }
  s->w = w, s->h = h;
  s->pitch = static_cast<Uint16>(pitch);
  s->pixels = pixels;
  s->flags = SDL_PREALLOC;
  s->refcount = 1;
  // The cleared structure has an empty clip rectangle, which would hide all fills and blits; a
  // null rectangle opens it to the whole surface.
  SDL_SetClipRect(s, nullptr);
  return s;
}

SDL_Surface* SDL_CreateRGBSurface(Uint32, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b,
                                  Uint32 a) {
  // Rows are rounded up to a multiple of 4 bytes: 5 pixels of 24 bits give a pitch of 16.
  const int pitch = (w * ((depth + 7) / 8) + 3) & ~3;
  // The surface keeps its pitch in 16 bits, so a wider row is refused rather than cut short.
  if (w < 0 || h < 0 || pitch > 65535) return nullptr;
  void* pixels = calloc(static_cast<size_t>(pitch) * (h > 0 ? h : 1), 1);
  if (!pixels) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceFrom(pixels, w, h, depth, pitch, r, g, b, a);
  if (!s) {
    free(pixels);
    return nullptr;
  }
  // From here the surface owns its pixels, and SDL_FreeSurface releases them with it.
  s->flags &= ~SDL_PREALLOC;
  return s;
}

void SDL_FreeSurface(SDL_Surface* s) {
  // Callers can't free the screen through this function while it is current; only SDL_SetVideoMode
  // and WebVideoQuit do, after clearing s_video.
  if (!s || s == s_video) return;
  // With other references left, only the count goes down.
  if (--s->refcount > 0) return;
  if (!(s->flags & SDL_PREALLOC)) free(s->pixels);
  FreeFormat(s->format);
  free(s);
}

// Pixels are ordinary memory and can be reached at any time, so locking just keeps a count.
int SDL_LockSurface(SDL_Surface* s) {
  if (s) ++s->locked;
  return 0;
}

void SDL_UnlockSurface(SDL_Surface* s) {
  if (s && s->locked) --s->locked;
}

// Stores the part of rect that lies on the surface, or the whole surface for null. On a surface
// 320 wide, x = 300 with w = 50 leaves w = 20, and x = -10 with w = 30 leaves x = 0, w = 20. The
// result tells whether anything can still be drawn.
SDL_bool SDL_SetClipRect(SDL_Surface* s, const SDL_Rect* rect) {
  if (!s) return SDL_FALSE;
  int x0 = 0, y0 = 0, x1 = s->w, y1 = s->h;
  if (rect) {
    if (rect->x > x0) x0 = rect->x;
    if (rect->y > y0) y0 = rect->y;
    if (rect->x + rect->w < x1) x1 = rect->x + rect->w;
    if (rect->y + rect->h < y1) y1 = rect->y + rect->h;
  }
  // A rectangle wholly outside would give a negative size, which as Uint16 would become a huge
  // one; it is made empty instead.
  if (x1 < x0) x1 = x0;
  if (y1 < y0) y1 = y0;
  s->clip_rect.x = static_cast<Sint16>(x0), s->clip_rect.y = static_cast<Sint16>(y0);
  s->clip_rect.w = static_cast<Uint16>(x1 - x0), s->clip_rect.h = static_cast<Uint16>(y1 - y0);
  return (x1 > x0 && y1 > y0) ? SDL_TRUE : SDL_FALSE;
}

// The key is a raw pixel value in the surface's own format. It is kept in the format structure,
// while the flag on the surface decides whether it applies.
int SDL_SetColorKey(SDL_Surface* s, Uint32 flag, Uint32 key) {
  if (!s) return -1;
  if (flag & SDL_SRCCOLORKEY) {
    s->flags |= SDL_SRCCOLORKEY;
    s->format->colorkey = key;
  } else {
    s->flags &= ~SDL_SRCCOLORKEY;
    s->format->colorkey = 0;
  }
  return 0;
}

Uint32 SDL_MapRGBA(const SDL_PixelFormat* const f, const Uint8 r, const Uint8 g, const Uint8 b,
                   const Uint8 a) {
  if (f->palette) {
    // The nearest colour of the palette.
    int best = 0, best_d = 1 << 30;
    // Compares squared distances over the three channels; on a tie the lower index stays, and an
    // exact match ends the search. The largest possible distance, 3 * 255 * 255, is well below the
    // starting value.
    for (int i = 0; i < f->palette->ncolors; ++i) {
      const SDL_Color& c = f->palette->colors[i];
      int dr = c.r - r, dg = c.g - g, db = c.b - b;
      int d = dr * dr + dg * dg + db * db;
      if (d < best_d) best = i, best_d = d;
      if (d == 0) break;
    }
    return static_cast<Uint32>(best);
  }
  // Each channel loses its low bits and moves to its place: with mask 0x7c00, red 255 becomes 31
  // and then 0x7c00. The final mask keeps alpha out of formats that have none.
  return ((static_cast<Uint32>(r) >> f->Rloss) << f->Rshift) |
         ((static_cast<Uint32>(g) >> f->Gloss) << f->Gshift) |
         ((static_cast<Uint32>(b) >> f->Bloss) << f->Bshift) |
         (((static_cast<Uint32>(a) >> f->Aloss) << f->Ashift) & f->Amask);
}

Uint32 SDL_MapRGB(const SDL_PixelFormat* const f, const Uint8 r, const Uint8 g, const Uint8 b) {
  return SDL_MapRGBA(f, r, g, b, 255);
}

void SDL_GetRGB(Uint32 pixel, const SDL_PixelFormat* const f, Uint8* r, Uint8* g, Uint8* b) {
  if (f->palette) {
    // An index past the palette's end reads as black instead of reaching beyond the colours in
    // use.
    const SDL_Color c = pixel < static_cast<Uint32>(f->palette->ncolors) ? f->palette->colors[pixel]
                                                                         : SDL_Color{0, 0, 0, 0};
    *r = c.r, *g = c.g, *b = c.b;
    return;
  }
  *r = Widen(pixel, f->Rmask, f->Rshift, f->Rloss);
  *g = Widen(pixel, f->Gmask, f->Gshift, f->Gloss);
  *b = Widen(pixel, f->Bmask, f->Bshift, f->Bloss);
}

// The colour is a raw pixel value of dst. A null rect fills the whole clip area; otherwise rect is
// changed to the part actually filled, so a caller reusing it for several fills must set it again
// each time.
int SDL_FillRect(SDL_Surface* dst, SDL_Rect* rect, Uint32 color) {
  if (!dst) return -1;
  const SDL_Rect& c = dst->clip_rect;
  int x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
  if (rect) {
    if (rect->x > x0) x0 = rect->x;
    if (rect->y > y0) y0 = rect->y;
    if (rect->x + rect->w < x1) x1 = rect->x + rect->w;
    if (rect->y + rect->h < y1) y1 = rect->y + rect->h;
  }
  if (x1 <= x0 || y1 <= y0) {
    // Nothing is visible: the size handed back is zero, while the position is left as it was
    // passed.
    if (rect) rect->w = rect->h = 0;
    return 0;
  }
  const int bytes = dst->format->BytesPerPixel;
  for (int y = y0; y < y1; ++y) {
    Uint8* d = static_cast<Uint8*>(dst->pixels) + y * dst->pitch + x0 * bytes;
    if (bytes == 4) {
      Uint32* p = reinterpret_cast<Uint32*>(d);
      for (int x = 0; x < x1 - x0; ++x) p[x] = color;
    } else {
      for (int x = 0; x < x1 - x0; ++x) WriteRawPixel(d + x * bytes, bytes, color);
    }
  }
  if (rect) {
    rect->x = static_cast<Sint16>(x0), rect->y = static_cast<Sint16>(y0);
    rect->w = static_cast<Uint16>(x1 - x0), rect->h = static_cast<Uint16>(y1 - y0);
  }
  return 0;
}

// Skips the clipping of SDL_UpperBlit, so the caller answers for both rectangles being inside
// their surfaces.
int SDL_LowerBlit(SDL_Surface* src, SDL_Rect* sr, SDL_Surface* dst, SDL_Rect* dr) {
  if (!src || !dst || !sr || !dr) return -1;
  CopyRect(src, *sr, dst, *dr);
  return 0;
}

// SDL 1.2's clipping: the source rectangle to the source, then the
// destination to its clip rectangle; the final rectangle is handed back.
int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
  if (!src || !dst) {
    SDL_SetError("SDL_UpperBlit: passed a NULL surface");
    return -1;
  }
  SDL_Rect fulldst = {0, 0, 0, 0};
  // A null destination rectangle means the top left corner, and the final rectangle is then
  // discarded. When one is given, only its position is read; its size is just written.
  if (!dstrect) dstrect = &fulldst;
  int dx = dstrect->x, dy = dstrect->y;
  int srcx, srcy, w, h;
  if (srcrect) {
    srcx = srcrect->x, w = srcrect->w;
    // What is cut off the left of the source moves the destination along: srcx = -3, w = 10, dx =
    // 20 become 0, 7 and 23, so the remaining pixels land where they would have anyway.
    if (srcx < 0) w += srcx, dx -= srcx, srcx = 0;
    if (src->w - srcx < w) w = src->w - srcx;
    srcy = srcrect->y, h = srcrect->h;
    if (srcy < 0) h += srcy, dy -= srcy, srcy = 0;
    if (src->h - srcy < h) h = src->h - srcy;
  } else {
    srcx = srcy = 0, w = src->w, h = src->h;
  }
  const SDL_Rect& clip = dst->clip_rect;
  int d = clip.x - dx;
  // A sprite 16 wide at dx = -5, with the clip starting at 0, loses 5 columns: w = 11, dx = 0, and
  // reading starts 5 pixels further into the source.
  if (d > 0) w -= d, dx += d, srcx += d;
  // The overhang on the right, computed after the left cut: dx = 310 and w = 16 against a clip
  // ending at 320 give 6, leaving w = 10.
  d = dx + w - clip.x - clip.w;
  if (d > 0) w -= d;
  d = clip.y - dy;
  if (d > 0) h -= d, dy += d, srcy += d;
  d = dy + h - clip.y - clip.h;
  if (d > 0) h -= d;
  dstrect->x = static_cast<Sint16>(dx), dstrect->y = static_cast<Sint16>(dy);
  // Clipping can bring either size to zero or below, so this test must come before the casts to
  // unsigned.
  if (w > 0 && h > 0) {
    SDL_Rect sr = {static_cast<Sint16>(srcx), static_cast<Sint16>(srcy), static_cast<Uint16>(w),
                   static_cast<Uint16>(h)};
    dstrect->w = static_cast<Uint16>(w), dstrect->h = static_cast<Uint16>(h);
    return SDL_LowerBlit(src, &sr, dst, dstrect);
  }
  dstrect->w = dstrect->h = 0;
  return 0;
}

// Makes a new surface in format f and leaves src as it was; the caller owns both. The colour key
// is the only flag carried over.
SDL_Surface* SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* f, Uint32 flags) {
  if (!src || !f) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurface(flags, src->w, src->h, f->BitsPerPixel, f->Rmask,
                                          f->Gmask, f->Bmask, f->Amask);
  if (!out) return nullptr;
  // The palette must be in place before the pixels are copied, as the copy looks up the nearest
  // colours in it.
  if (f->palette && out->format->palette)
    memcpy(out->format->palette->colors, f->palette->colors,
           sizeof(SDL_Color) * f->palette->ncolors);
  // A plain copy of every pixel; the colour key carries over after.
  const Uint32 kept = src->flags & SDL_SRCCOLORKEY;
  const Uint32 key = src->format->colorkey;
  // With the key active, CopyRect would skip the key pixels and leave zeros in the new surface.
  // The flag is lifted for the copy only; the key value in the format isn't touched.
  src->flags &= ~SDL_SRCCOLORKEY;
  SDL_Rect all = {0, 0, static_cast<Uint16>(src->w), static_cast<Uint16>(src->h)};
  SDL_Rect at = all;
  CopyRect(src, all, out, at);
  src->flags |= kept;
  if (kept) {
    Uint8 r, g, b;
    // The key is a pixel value of the old format, so it is taken to a colour and mapped into the
    // new one, the same way as the pixels.
    SDL_GetRGB(key, src->format, &r, &g, &b);
    SDL_SetColorKey(out, SDL_SRCCOLORKEY, SDL_MapRGB(out->format, r, g, b));
  }
  return out;
}

SDL_Surface* SDL_DisplayFormat(SDL_Surface* s) {
  if (!s_video) {
    SDL_SetError("No video mode has been set");
    return nullptr;
  }
  return SDL_ConvertSurface(s, s_video->format, SDL_SWSURFACE);
}

int SDL_SetPalette(SDL_Surface* s, int, SDL_Color* colors, int first, int n) {
  if (!s || !s->format->palette || !colors || first < 0) return 0;
  SDL_Palette* p = s->format->palette;
  // Entries past the palette's end are dropped: with 256 colours, first = 250 and n = 10 leave 6.
  // If first itself is past the end, n turns negative and nothing is copied.
  if (first + n > p->ncolors) n = p->ncolors - first;
  if (n > 0) memcpy(p->colors + first, colors, sizeof(SDL_Color) * n);
  return 1;
}

// The screen: 32-bit pixels 0x00RRGGBB, as the desktop's window surface.
SDL_Surface* SDL_SetVideoMode(int w, int h, int, Uint32 flags) {
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
    SDL_SetError("Unsupported video mode");
    return nullptr;
  }
  // The old screen goes before the new one is made, so pointers to it from an earlier call no
  // longer hold, and a failed allocation leaves no screen at all.
  if (s_video) {
    SDL_Surface* old = s_video;
    s_video = nullptr;
    SDL_FreeSurface(old);
  }
  s_video = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
  if (!s_video) return nullptr;
  s_video->flags |= flags & SDL_FULLSCREEN;
  free(s_rgba);
  s_rgba_pixels = w * h;
  // If this allocation fails the screen can still be drawn on, but SDL_Flip shows nothing.
  s_rgba = static_cast<Uint32*>(malloc(sizeof(Uint32) * s_rgba_pixels));
  WebCanvasSize(w, h);
  return s_video;
}

SDL_Surface* SDL_GetVideoSurface(void) {
  return s_video;
}

double g_WebPresentMs;

// Hands the finished frame to the canvas: the bytes R, G, B, 255 per pixel.
int SDL_Flip(SDL_Surface* screen) {
  // Only the current screen can be presented; any other surface is ignored and still reported as
  // success.
  if (!screen || screen != s_video || !s_rgba) return 0;
  const double start = emscripten_get_now();
  const int w = screen->w, h = screen->h;
  for (int y = 0; y < h; ++y) {
    const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) +
                                                      y * screen->pitch);
    // The canvas copy has no padding between rows, so it advances by w while the screen advances
    // by its pitch.
    Uint32* d = s_rgba + y * w;
    for (int x = 0; x < w; ++x) {
      const Uint32 v = s[x];
      // Red and blue change places and alpha is set: 0x00112233 becomes 0xff332211, which lies in
      // little-endian memory as 11 22 33 ff.
      d[x] = 0xff000000u | (v & 0x0000ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
    }
  }
  WebPresent(s_rgba, w, h);
  // The time covers the conversion above as well as the call to the page.
  g_WebPresentMs = emscripten_get_now() - start;
  return 0;
}

void WebVideoQuit() {
  if (s_video) {
    SDL_Surface* old = s_video;
    // Cleared first, since SDL_FreeSurface would otherwise take the surface for the current screen
    // and do nothing.
    s_video = nullptr;
    SDL_FreeSurface(old);
  }
  free(s_rgba);
  // Left null so that a second call, or a later SDL_SetVideoMode, does not free the buffer again.
  s_rgba = nullptr;
}

}  // extern "C"
