// The drawing kernels. Each rule is written once: the clip in ClipCmd, the
// colour key in KeyedOut, the blend in BlendLanes (for four and eight
// pixels at a time), the mosaic in MosaicRow. Beside them the fallbacks for
// other pixel formats: SDL's own blits, the blend pixel by pixel through
// SDL's colour conversion. Built with TESSAROON_PLAIN_DRAW, every drawing
// takes the fallbacks: the reference the fast loops are compared with.
#include "platform/pixels.h"

#include <algorithm>
#include <cstring>

#include "platform/cpu.h"

// The lane helpers below pass vectors of eight pixels between inlined
// functions of this file only: no calling convention is at stake.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

const bool kPlain = PlainDraw();

inline Uint8* TargetRow(SDL_Surface* t, int y) {
  return static_cast<Uint8*>(t->pixels) + static_cast<long>(y) * t->pitch;
}

// Rows [j0, j1) of the command's rectangle that fall into target rows [y0, y1).
inline void RowsIn(const DrawCmd& c, int y0, int y1, int* j0, int* j1) {
  *j0 = c.j0 > y0 - c.dy ? c.j0 : y0 - c.dy;
  *j1 = c.j1 < y1 - c.dy ? c.j1 : y1 - c.dy;
}

// The source row of rectangle row j, and the source column of column i.
inline int SourceRow(const DrawCmd& c, int j) {
  return c.flip & DRAW_FLIP_Y ? c.sy + c.h - 1 - j : c.sy + j;
}
inline int SourceColumn(const DrawCmd& c, int i) {
  return c.flip & DRAW_FLIP_X ? c.sx + c.w - 1 - i : c.sx + i;
}

// ---- Copies ------------------------------------------------------------------

template <int N>
struct Lanes {
  typedef Uint32 U __attribute__((vector_size(4 * N)));
  typedef int32_t I __attribute__((vector_size(4 * N)));
  typedef float F __attribute__((vector_size(4 * N)));
};

#define LANES_INLINE inline __attribute__((always_inline))

// N pixels by the colour-key rule onto the N target pixels old.
template <int N>
LANES_INLINE void KeyedLanes(const typename Lanes<N>::U& v, const typename Lanes<N>::U& old,
                             Uint32 key, typename Lanes<N>::U* out) {
  typedef typename Lanes<N>::U U;
  const U left = (U)(v == key);  // all ones where the key leaves the pixel out
  *out = (left & old) | (~left & (v & 0x00ffffffu));
}

// n pixels of a row by the colour-key rule, N at a time; the last few
// through a buffer of N.
template <int N>
LANES_INLINE void KeyedRow(Uint32* d, const Uint32* s, int n, Uint32 key) {
  typedef typename Lanes<N>::U U;
  int i = 0;
  for (; i + N <= n; i += N) {
    U v, old, out;
    memcpy(&v, s + i, sizeof v);
    memcpy(&old, d + i, sizeof old);
    KeyedLanes<N>(v, old, key, &out);
    memcpy(d + i, &out, sizeof out);
  }
  if (i < n) {
    U v = {}, old = {}, out;
    const size_t bytes = static_cast<size_t>(n - i) * 4;
    memcpy(&v, s + i, bytes);
    memcpy(&old, d + i, bytes);
    KeyedLanes<N>(v, old, key, &out);
    memcpy(d + i, &out, bytes);
  }
}

// The N pixels at d after prepared pixels s: those without the skip mark.
template <int N>
LANES_INLINE void SelectLanes(const Uint32* d, const Uint32* s, typename Lanes<N>::U* out) {
  typedef typename Lanes<N>::U U;
  typedef typename Lanes<N>::I I;
  U v, old;
  memcpy(&v, s, sizeof v);
  memcpy(&old, d, sizeof old);
  const U keep = (U)((I)v >> 31);
  *out = (keep & old) | (~keep & v);
}

// n pixels of prepared runs, N at a time, the last N overlapping those done
// already (both give the same pixels).
template <int N>
LANES_INLINE void SelectRun(Uint32* d, const Uint32* s, int n) {
  typedef typename Lanes<N>::U U;
  if (n >= N) {
    // The overlapping last pixels are read before anything is written:
    // read after a write they would wait for it.
    U tail, v;
    SelectLanes<N>(d + n - N, s + n - N, &tail);
    int i = 0;
    for (; i + N <= n; i += N) {
      SelectLanes<N>(d + i, s + i, &v);
      memcpy(d + i, &v, sizeof v);
    }
    if (i < n) memcpy(d + n - N, &tail, sizeof tail);
    return;
  }
  if (N > 4 && n >= 4) {
    Lanes<4>::U a, b;
    SelectLanes<4>(d, s, &a);
    SelectLanes<4>(d + n - 4, s + n - 4, &b);
    memcpy(d, &a, sizeof a);
    memcpy(d + n - 4, &b, sizeof b);
    return;
  }
  for (int i = 0; i < n; ++i)
    if (!(s[i] & kRunSkip)) d[i] = s[i];
}

// A copy by SDL's blit, rows [j0, j1) of the command, mirrored by blits of
// single columns, rows or pixels as the sprite rules decompose it.
void CopyBySdl(const DrawCmd& c, SDL_Surface* t, int j0, int j1) {
  SDL_Surface* src = const_cast<SDL_Surface*>(c.src);
  auto blit = [&](int i, int j, int w, int h) {
    SDL_Rect sr = {static_cast<Sint16>(SourceColumn(c, i)), static_cast<Sint16>(SourceRow(c, j)),
                   static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect dr = {static_cast<Sint16>(c.dx + i), static_cast<Sint16>(c.dy + j),
                   static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_LowerBlit(src, &sr, t, &dr);
  };
  const bool fx = c.flip & DRAW_FLIP_X, fy = c.flip & DRAW_FLIP_Y;
  if (!fx && !fy) {
    blit(c.i0, j0, c.i1 - c.i0, j1 - j0);
  } else if (!fy) {
    for (int i = c.i0; i < c.i1; ++i) blit(i, j0, 1, j1 - j0);
  } else if (!fx) {
    for (int j = j0; j < j1; ++j) blit(c.i0, j, c.i1 - c.i0, 1);
  } else {
    for (int j = j0; j < j1; ++j)
      for (int i = c.i0; i < c.i1; ++i) blit(i, j, 1, 1);
  }
}

template <int N>
LANES_INLINE void CopyRows(const DrawCmd& c, SDL_Surface* t, int j0, int j1) {
  const bool keyed = (c.src->flags & SDL_SRCCOLORKEY) != 0;
  const Uint32 key = c.src->format->colorkey;
  const int n = c.i1 - c.i0;
  for (int j = j0; j < j1; ++j) {
    Uint32* d = reinterpret_cast<Uint32*>(TargetRow(t, c.dy + j)) + c.dx + c.i0;
    if (c.flip & DRAW_FLIP_X) {
      const Uint32* s = PixelRow32(c.src, 0, SourceRow(c, j));
      for (int i = c.i0; i < c.i1; ++i, ++d) {
        const Uint32 v = s[SourceColumn(c, i)];
        if (!keyed)
          *d = v;
        else if (!KeyedOut(v, key))
          *d = KeyedPixel(v);
      }
      continue;
    }
    const Uint32* s = PixelRow32(c.src, c.sx + c.i0, SourceRow(c, j));
    if (!keyed)
      memcpy(d, s, static_cast<size_t>(n) * 4);
    else
      KeyedRow<N>(d, s, n, key);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void CopyRows8(const DrawCmd& c, SDL_Surface* t, int j0, int j1) {
  CopyRows<8>(c, t, j0, j1);
}
#endif

// Copies by the colour-key rule, eight pixels at a time where the processor
// has AVX2, else four; anything but a pair of 32-bit surfaces by SDL.
void Copy(const DrawCmd& c, SDL_Surface* t, int j0, int j1) {
  if (kPlain || !SameXrgb32(c.src, t)) {
    CopyBySdl(c, t, j0, j1);
    return;
  }
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasAvx2()) {
    CopyRows8(c, t, j0, j1);
    return;
  }
#endif
  CopyRows<4>(c, t, j0, j1);
}

template <int N>
LANES_INLINE void RunsRows(const DrawCmd& c, SDL_Surface* t, int j0, int j1) {
  const SpriteRuns& r = *c.runs;
  const int copies = c.copies > 1 ? c.copies : 1;
  for (int j = j0; j < j1; ++j) {
    const SpriteRunRow& row = r.rows[j];
    if (row.lo >= row.hi) continue;
    Uint32* d = reinterpret_cast<Uint32*>(TargetRow(t, c.dy + j)) + c.dx;
    // Copy k starts k * step pixels in; the copies are drawn left to right.
    for (int k = 0, at = 0; k < copies; ++k, at += c.step) {
      const int lo = row.lo > c.i0 - at ? row.lo : c.i0 - at;
      const int hi = row.hi < c.i1 - at ? row.hi : c.i1 - at;
      if (lo < hi) SelectRun<N>(d + at + lo, r.px + row.at + (lo - row.lo), hi - lo);
    }
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void RunsRows8(const DrawCmd& c, SDL_Surface* t, int j0, int j1) {
  RunsRows<8>(c, t, j0, j1);
}
#endif

void Runs(const DrawCmd& c, SDL_Surface* t, int j0, int j1) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasAvx2()) {
    RunsRows8(c, t, j0, j1);
    return;
  }
#endif
  RunsRows<4>(c, t, j0, j1);
}

// Rows [y0, y1) of one-pixel columns (of a fast pair only), row by row of
// the target: its pixels are written in order, and the source pixels lie on
// the few rows the columns' heights reach.
void Columns(const DrawCmd& c, SDL_Surface* t, int y0, int y1) {
  const bool keyed = (c.src->flags & SDL_SRCCOLORKEY) != 0;
  const Uint32 key = c.src->format->colorkey;
  const Uint8* spix = static_cast<const Uint8*>(c.src->pixels);
  const long long spitch = c.src->pitch;
  for (int y = y0; y < y1; ++y) {
    Uint32* drow = reinterpret_cast<Uint32*>(TargetRow(t, y)) + c.dx;
    for (int i = c.i0; i < c.i1; ++i) {
      const ColumnRows& col = c.cols[i];
      if (y < col.top || y >= col.end) continue;
      const Uint32 v = *reinterpret_cast<const Uint32*>(spix + col.from + y * spitch);
      if (!keyed)
        drow[i] = v;
      else if (!KeyedOut(v, key))
        drow[i] = KeyedPixel(v);
    }
  }
}

void Fill(const DrawCmd& c, SDL_Surface* t, int j0, int j1) {
  if (kPlain) {
    SDL_Rect r = {static_cast<Sint16>(c.dx + c.i0), static_cast<Sint16>(c.dy + j0),
                  static_cast<Uint16>(c.i1 - c.i0), static_cast<Uint16>(j1 - j0)};
    SDL_FillRect(t, &r, c.colour);
    return;
  }
  // The command's fields in locals: the stores below could otherwise be
  // the command itself for all the compiler knows, and it would read them
  // again for every pixel.
  const int bpp = t->format->BytesPerPixel;
  const int n = c.i1 - c.i0;
  const Uint32 colour = c.colour;
  for (int j = j0; j < j1; ++j) {
    Uint8* d = TargetRow(t, c.dy + j) + static_cast<long>(c.dx + c.i0) * bpp;
    if (bpp == 4) {
      std::fill_n(reinterpret_cast<Uint32*>(d), n, colour);
    } else {
      for (int i = 0; i < n; ++i, d += bpp) WriteRawPixel(d, bpp, colour);
    }
  }
}

// ---- The blend -----------------------------------------------------------------

// The constants of one blend and of the pixel formats it reads and writes.
struct BlendK {
  float fr, fg, fb;      // tint, for an opacity of 1 or more
  float fra, fga, fba;   // tint times opacity
  float inv;             // 1 - opacity
  bool translucent;      // opacity below 1
  bool standard;         // both formats with red, green, blue in bytes 2, 1, 0
  int srs, sgs, sbs;     // source channel shifts
  Uint32 smask, sgreen;  // source colour bits and pure green in them
  int drs, dgs, dbs;     // target channel shifts
  Uint32 opaque;         // the target's alpha bits
};

// A blended channel: cut toward zero, anything above 255 is 255; the low
// byte is kept, as the pixel mapping does.
inline int BlendChannel(float v) {
  if (v >= 255.0f) return 255;
  if (!(v > -2147483520.0f)) return INT32_MIN;
  return static_cast<int>(v);
}

template <int N>
LANES_INLINE typename Lanes<N>::F Channel(const typename Lanes<N>::U& v, int shift) {
  typedef typename Lanes<N>::I I;
  typedef typename Lanes<N>::F F;
  return __builtin_convertvector((I)((v >> shift) & 255u), F);
}

// A blended channel of N pixels cut toward zero, anything above 255 is 255.
template <int N>
LANES_INLINE typename Lanes<N>::U Capped(const typename Lanes<N>::F& v) {
  typedef typename Lanes<N>::U U;
  typedef typename Lanes<N>::I I;
  const I t = __builtin_convertvector(v, I);
  const I over = t > 255;
  return (U)((t & ~over) | (255 & over));
}

// The blend of n pixels whose channels are whole bytes, N at a time, at an
// opacity of 0 or more (no channel can come out negative). Every lane does
// the single-precision operations of the scalar rule in the same order.
template <int N, bool kTranslucent, bool kStandard>
LANES_INLINE void BlendRowN(Uint32* d, const Uint32* s, int n, const BlendK k) {
  typedef typename Lanes<N>::U U;
  typedef typename Lanes<N>::F F;
  const F fr = F{} + (kTranslucent ? k.fra : k.fr), fg = F{} + (kTranslucent ? k.fga : k.fg),
          fb = F{} + (kTranslucent ? k.fba : k.fb), inv = F{} + k.inv;
  // The usual display's red, green and blue in bytes 2, 1 and 0: shifts by
  // constants are cheaper than by a register.
  const int srs = kStandard ? 16 : k.srs, sgs = kStandard ? 8 : k.sgs, sbs = kStandard ? 0 : k.sbs;
  const int drs = kStandard ? 16 : k.drs, dgs = kStandard ? 8 : k.dgs, dbs = kStandard ? 0 : k.dbs;
  const Uint32 smask = k.smask, sgreen = k.sgreen, opaque = k.opaque;
  auto lanes = [&](const U& sv, const U& dv, U* result) __attribute__((always_inline)) {
    F rv = fr * Channel<N>(sv, srs), gv = fg * Channel<N>(sv, sgs), bv = fb * Channel<N>(sv, sbs);
    if (kTranslucent) {
      rv = rv + inv * Channel<N>(dv, drs);
      gv = gv + inv * Channel<N>(dv, dgs);
      bv = bv + inv * Channel<N>(dv, dbs);
    }
    const U out = (Capped<N>(rv) << drs) | (Capped<N>(gv) << dgs) | (Capped<N>(bv) << dbs) | opaque;
    const U keep = (U)((sv & smask) == sgreen);
    *result = (keep & dv) | (~keep & out);
  };
  int i = 0;
  for (; i + N <= n; i += N) {
    U sv, dv, out;
    memcpy(&sv, s + i, sizeof sv);
    memcpy(&dv, d + i, sizeof dv);
    lanes(sv, dv, &out);
    memcpy(d + i, &out, sizeof out);
  }
  if (i < n) {  // the last few through a buffer: a blend may not be done twice
    U sv = {}, dv = {}, out;
    const size_t bytes = static_cast<size_t>(n - i) * 4;
    memcpy(&sv, s + i, bytes);
    memcpy(&dv, d + i, bytes);
    lanes(sv, dv, &out);
    memcpy(d + i, &out, bytes);
  }
}

// Rows [j0, j1) of an unmirrored blend, N pixels at a time.
template <int N, bool kTranslucent, bool kStandard>
LANES_INLINE void BlendRowsN(const DrawCmd& c, SDL_Surface* t, int j0, int j1, const BlendK k) {
  for (int j = j0; j < j1; ++j)
    BlendRowN<N, kTranslucent, kStandard>(
        reinterpret_cast<Uint32*>(TargetRow(t, c.dy + j)) + c.dx + c.i0,
        PixelRow32(c.src, c.sx + c.i0, SourceRow(c, j)), c.i1 - c.i0, k);
}

template <int N>
LANES_INLINE void BlendRowsAny(const DrawCmd& c, SDL_Surface* t, int j0, int j1, const BlendK& k) {
  if (k.standard)
    k.translucent ? BlendRowsN<N, true, true>(c, t, j0, j1, k)
                  : BlendRowsN<N, false, true>(c, t, j0, j1, k);
  else
    k.translucent ? BlendRowsN<N, true, false>(c, t, j0, j1, k)
                  : BlendRowsN<N, false, false>(c, t, j0, j1, k);
}

// One row of n pixels (a mirrored row read into a buffer), N at a time.
template <int N>
LANES_INLINE void BlendRowAny(Uint32* d, const Uint32* s, int n, const BlendK& k) {
  if (k.standard)
    k.translucent ? BlendRowN<N, true, true>(d, s, n, k) : BlendRowN<N, false, true>(d, s, n, k);
  else
    k.translucent ? BlendRowN<N, true, false>(d, s, n, k) : BlendRowN<N, false, false>(d, s, n, k);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void BlendRows8(const DrawCmd& c, SDL_Surface* t, int j0, int j1,
                                                const BlendK& k) {
  BlendRowsAny<8>(c, t, j0, j1, k);
}
__attribute__((target("avx2"))) void BlendRow8(Uint32* d, const Uint32* s, int n, const BlendK& k) {
  BlendRowAny<8>(d, s, n, k);
}
#endif

// Eight pixels at a time where the processor has AVX2, else four.
void BlendRows(const DrawCmd& c, SDL_Surface* t, int j0, int j1, const BlendK& k) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasAvx2()) {
    BlendRows8(c, t, j0, j1, k);
    return;
  }
#endif
  BlendRowsAny<4>(c, t, j0, j1, k);
}

void BlendRow(Uint32* d, const Uint32* s, int n, const BlendK& k) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasAvx2()) {
    BlendRow8(d, s, n, k);
    return;
  }
#endif
  BlendRowAny<4>(d, s, n, k);
}

// Whole-byte colour channels, as the usual 32-bit display has them.
bool ByteChannels(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && f->Rmask &&
         f->Gmask && f->Bmask;
}

// The blend pixel by pixel through SDL's colour conversion: any formats,
// any opacity.
void BlendScalar(const DrawCmd& c, SDL_Surface* t, int j0, int j1, const BlendK& k) {
  SDL_PixelFormat* sf = c.src->format;
  SDL_PixelFormat* df = t->format;
  const int sbpp = sf->BytesPerPixel, dbpp = df->BytesPerPixel;
  for (int j = j0; j < j1; ++j) {
    const Uint8* s = static_cast<const Uint8*>(c.src->pixels) +
                     static_cast<long>(SourceRow(c, j)) * c.src->pitch;
    Uint8* d = TargetRow(t, c.dy + j);
    for (int i = c.i0; i < c.i1; ++i) {
      Uint8 r1, g1, b1, r2, g2, b2;
      SDL_GetRGB(ReadRawPixel(s + static_cast<long>(SourceColumn(c, i)) * sbpp, sbpp), sf, &r1, &g1,
                 &b1);
      if (r1 == 0 && g1 == 255 && b1 == 0) continue;
      Uint8* p = d + static_cast<long>(c.dx + i) * dbpp;
      int R, G, B;
      if (k.translucent) {
        SDL_GetRGB(ReadRawPixel(p, dbpp), df, &r2, &g2, &b2);
        R = BlendChannel(k.fra * r1 + k.inv * r2);
        G = BlendChannel(k.fga * g1 + k.inv * g2);
        B = BlendChannel(k.fba * b1 + k.inv * b2);
      } else {
        R = BlendChannel(k.fr * r1);
        G = BlendChannel(k.fg * g1);
        B = BlendChannel(k.fb * b1);
      }
      WriteRawPixel(p, dbpp,
                    SDL_MapRGBA(df, static_cast<Uint8>(R & 255), static_cast<Uint8>(G & 255),
                                static_cast<Uint8>(B & 255), 255));
    }
  }
}

void Blend(const DrawCmd& c, SDL_Surface* t, int j0, int j1) {
  const int dbpp = t->format->BytesPerPixel;
  if (dbpp < 2 || dbpp > 4) return;  // the 8-bit display shows no blended sprite
  const SDL_PixelFormat* sf = c.src->format;
  const SDL_PixelFormat* df = t->format;
  BlendK k;
  k.fr = c.fr;
  k.fg = c.fg;
  k.fb = c.fb;
  k.fra = c.fa * c.fr;
  k.fga = c.fa * c.fg;
  k.fba = c.fa * c.fb;
  k.inv = 1 - c.fa;
  k.translucent = c.fa < 1;
  if (kPlain || !(c.fa >= 0) || !ByteChannels(sf) || !ByteChannels(df)) {
    BlendScalar(c, t, j0, j1, k);
    return;
  }
  k.srs = sf->Rshift;
  k.sgs = sf->Gshift;
  k.sbs = sf->Bshift;
  k.smask = sf->Rmask | sf->Gmask | sf->Bmask;
  k.sgreen = sf->Gmask;
  k.drs = df->Rshift;
  k.dgs = df->Gshift;
  k.dbs = df->Bshift;
  k.opaque = df->Amask;
  k.standard = k.srs == 16 && k.sgs == 8 && k.sbs == 0 && k.drs == 16 && k.dgs == 8 && k.dbs == 0;
  enum { CHUNK = 256 };
  Uint32 mirrored[CHUNK];
  if (!(c.flip & DRAW_FLIP_X)) {
    BlendRows(c, t, j0, j1, k);
    return;
  }
  for (int j = j0; j < j1; ++j) {
    Uint32* d = reinterpret_cast<Uint32*>(TargetRow(t, c.dy + j)) + c.dx;
    const Uint32* s = PixelRow32(c.src, 0, SourceRow(c, j));
    // A mirrored row is read into a buffer in the order it is drawn.
    for (int i = c.i0; i < c.i1; i += CHUNK) {
      const int n = c.i1 - i < CHUNK ? c.i1 - i : CHUNK;
      for (int m = 0; m < n; ++m) mirrored[m] = s[SourceColumn(c, i + m)];
      BlendRow(d + i, mirrored, n, k);
    }
  }
}

// ---- The mosaic ------------------------------------------------------------------

// Whether pixel words of one format mean the same colours in the other.
bool SameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
  if (a->BytesPerPixel != b->BytesPerPixel || a->Rmask != b->Rmask || a->Gmask != b->Gmask ||
      a->Bmask != b->Bmask)
    return false;
  const SDL_Palette *pa = a->palette, *pb = b->palette;
  if (!pa || !pb || pa == pb) return pa == pb;
  return pa->ncolors == pb->ncolors &&
         memcmp(pa->colors, pb->colors, sizeof(SDL_Color) * static_cast<size_t>(pa->ncolors)) == 0;
}

// Row j of a mosaic: each cell x cell block in the colour sampled at its
// corner (one pixel in for the first row and column of blocks), samples
// kept inside the source; a pure green sample leaves its block alone. The
// sample is written as it is onto a picture of its own format, else as its
// colour in the target's format, as SDL's blit converts it.
void MosaicRow(const DrawCmd& c, SDL_Surface* t, int j) {
  const SDL_Surface* src = c.src;
  const SDL_PixelFormat* sf = src->format;
  const int sbpp = sf->BytesPerPixel, dbpp = t->format->BytesPerPixel;
  const bool convert = !SameFormat(sf, t->format);
  const int cell = c.cell;
  int qy = cell * (j / cell);
  if (qy == 0) qy = 1;
  const long long ty = static_cast<long long>(c.sy) + qy;
  const int py = ty < 0 ? 0 : (ty > src->h - 1 ? src->h - 1 : static_cast<int>(ty));
  const Uint8* srow = static_cast<const Uint8*>(src->pixels) + static_cast<long>(py) * src->pitch;
  Uint8* drow = TargetRow(t, c.dy + j);
  // Pure green by colour: with colour masks the raw value's colour bits
  // decide it; a palette needs SDL's look-up.
  const bool by_mask = sbpp >= 2 && sf->Rmask && sf->Gmask && sf->Bmask;
  const Uint32 rgb_mask = sf->Rmask | sf->Gmask | sf->Bmask;
  const Uint32 green = SDL_MapRGB(const_cast<SDL_PixelFormat*>(sf), 0, 255, 0) & rgb_mask;
  for (int i = c.i0; i < c.i1;) {
    const long long block = static_cast<long long>(cell) * (i / cell);
    const int end = block + cell < c.i1 ? static_cast<int>(block + cell) : c.i1;
    const long long tx = static_cast<long long>(c.sx) + (block == 0 ? 1 : block);
    const int px = tx < 0 ? 0 : (tx > src->w - 1 ? src->w - 1 : static_cast<int>(tx));
    Uint32 v = ReadRawPixel(srow + static_cast<long>(px) * sbpp, sbpp);
    bool transparent;
    if (by_mask && !convert) {
      transparent = (v & rgb_mask) == green;
    } else {
      Uint8 r, g, b;
      SDL_GetRGB(v, const_cast<SDL_PixelFormat*>(sf), &r, &g, &b);
      transparent = r == 0 && g == 255 && b == 0;
      if (convert) v = SDL_MapRGB(t->format, r, g, b);
    }
    if (!transparent) {
      Uint8* p = drow + static_cast<long>(c.dx + i) * dbpp;
      if (dbpp == 4) {
        Uint32* q = reinterpret_cast<Uint32*>(p);
        for (int m = i; m < end; ++m) *q++ = v;
      } else {
        for (int m = i; m < end; ++m, p += dbpp) WriteRawPixel(p, dbpp, v);
      }
    }
    i = end;
  }
}

// Locks what SDL says must be locked for direct access; false when it fails.
bool Lock(SDL_Surface* t, const SDL_Surface* src) {
  SDL_Surface* s = const_cast<SDL_Surface*>(src);
  if (SDL_MUSTLOCK(t) && SDL_LockSurface(t) < 0) return false;
  if (s && s != t && SDL_MUSTLOCK(s) && SDL_LockSurface(s) < 0) {
    if (SDL_MUSTLOCK(t)) SDL_UnlockSurface(t);
    return false;
  }
  return true;
}

void Unlock(SDL_Surface* t, const SDL_Surface* src) {
  SDL_Surface* s = const_cast<SDL_Surface*>(src);
  if (s && s != t && SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (SDL_MUSTLOCK(t)) SDL_UnlockSurface(t);
}

}  // namespace

bool SameXrgb32(const SDL_Surface* src, const SDL_Surface* t) {
  const SDL_PixelFormat* sf = src->format;
  const SDL_PixelFormat* df = t->format;
  if (src == t || sf->BytesPerPixel != 4 || df->BytesPerPixel != 4) return false;
  if (sf->Rmask != df->Rmask || sf->Gmask != df->Gmask || sf->Bmask != df->Bmask ||
      sf->Amask != 0 || df->Amask != 0 || (sf->Rmask | sf->Gmask | sf->Bmask) != 0x00ffffffu)
    return false;
  if (src->flags & (SDL_SRCALPHA | SDL_RLEACCEL)) return false;
  return !SDL_MUSTLOCK(src) && !SDL_MUSTLOCK(t);
}

bool ClipCmd(DrawCmd* c, long long x, long long y, long long bx0, long long by0, long long bx1,
             long long by1) {
  const SDL_Surface* s = c->src;
  // Columns and rows of the rectangle whose source pixel lies in the source.
  long long i0 = 0, i1 = c->w, j0 = 0, j1 = c->h;
  if (s && c->kind != DRAW_RUNS) {
    const long long sx = c->sx, sy = c->sy, w = c->w, h = c->h;
    const bool fx = c->kind != DRAW_MOSAIC && (c->flip & DRAW_FLIP_X);
    const bool fy = c->kind != DRAW_MOSAIC && (c->flip & DRAW_FLIP_Y);
    if (fx) {
      if (sx + w - s->w > i0) i0 = sx + w - s->w;
      if (sx + w < i1) i1 = sx + w;
    } else {
      if (-sx > i0) i0 = -sx;
      if (s->w - sx < i1) i1 = s->w - sx;
    }
    if (fy) {
      if (sy + h - s->h > j0) j0 = sy + h - s->h;
      if (sy + h < j1) j1 = sy + h;
    } else {
      if (-sy > j0) j0 = -sy;
      if (s->h - sy < j1) j1 = s->h - sy;
    }
  }
  // And whose target pixel lies in the box.
  if (bx0 - x > i0) i0 = bx0 - x;
  if (bx1 - x < i1) i1 = bx1 - x;
  if (by0 - y > j0) j0 = by0 - y;
  if (by1 - y < j1) j1 = by1 - y;
  if (i0 >= i1 || j0 >= j1) return false;
  // Drawn at all, the rectangle's corner lies within a rectangle's size of
  // the box: it fits an int.
  c->dx = static_cast<int>(x);
  c->dy = static_cast<int>(y);
  c->i0 = static_cast<int>(i0);
  c->i1 = static_cast<int>(i1);
  c->j0 = static_cast<int>(j0);
  c->j1 = static_cast<int>(j1);
  return true;
}

bool ClipToClipRect(DrawCmd* c, long long x, long long y, const SDL_Surface* t) {
  const SDL_Rect& r = t->clip_rect;
  return ClipCmd(c, x, y, r.x, r.y, static_cast<long long>(r.x) + r.w,
                 static_cast<long long>(r.y) + r.h);
}

int DrawTop(const DrawCmd& c) {
  return c.dy + c.j0;
}

int DrawBottom(const DrawCmd& c) {
  return c.dy + c.j1;
}

void RunCmd(const DrawCmd& c, SDL_Surface* t, int y0, int y1) {
  int j0, j1;
  RowsIn(c, y0, y1, &j0, &j1);
  if (j0 >= j1) return;
  // SDL's blits lock for themselves; the loops here need the pixels locked.
  const bool by_sdl =
      (c.kind == DRAW_COPY && (kPlain || !SameXrgb32(c.src, t))) || (c.kind == DRAW_FILL && kPlain);
  if (!by_sdl && !Lock(t, c.src)) return;
  switch (c.kind) {
    case DRAW_COPY:
      Copy(c, t, j0, j1);
      break;
    case DRAW_RUNS:
      Runs(c, t, j0, j1);
      break;
    case DRAW_COLUMNS:
      Columns(c, t, c.dy + j0, c.dy + j1);
      break;
    case DRAW_FILL:
      Fill(c, t, j0, j1);
      break;
    case DRAW_BLEND:
      Blend(c, t, j0, j1);
      break;
    case DRAW_MOSAIC:
      for (int j = j0; j < j1; ++j) MosaicRow(c, t, j);
      break;
  }
  if (!by_sdl) Unlock(t, c.src);
}

void Bgr24ToXrgb32(const Uint8* in, Uint32* out, int n) {
  for (int i = 0; i < n; ++i, in += 3)
    out[i] = static_cast<Uint32>(in[0]) | static_cast<Uint32>(in[1]) << 8 |
             static_cast<Uint32>(in[2]) << 16;
}

Uint32 ReadRawPixel(const Uint8* p, int bpp) {
  switch (bpp) {
    case 1:
      return *p;
    case 2: {
      Uint16 v;
      memcpy(&v, p, 2);
      return v;
    }
    case 3:
      return static_cast<Uint32>(p[0]) | (static_cast<Uint32>(p[1]) << 8) |
             (static_cast<Uint32>(p[2]) << 16);
    case 4: {
      Uint32 v;
      memcpy(&v, p, 4);
      return v;
    }
  }
  return 0;
}

void WriteRawPixel(Uint8* p, int bpp, Uint32 v) {
  switch (bpp) {
    case 1:
      *p = static_cast<Uint8>(v);
      break;
    case 2: {
      const Uint16 w = static_cast<Uint16>(v);
      memcpy(p, &w, 2);
      break;
    }
    case 3:
      p[0] = static_cast<Uint8>(v);
      p[1] = static_cast<Uint8>(v >> 8);
      p[2] = static_cast<Uint8>(v >> 16);
      break;
    case 4:
      memcpy(p, &v, 4);
      break;
  }
}
