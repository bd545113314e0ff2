// Sprite drawing: the sprite table's anchors and culling, and the three ways
// a picture reaches the screen (plain copy, tint-and-opacity blend, mosaic).
#include <climits>
#include <cmath>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/bands.h"
#include "platform/charcode.h"
#include "platform/function.h"

int g_Mozaike{};
int g_IsClip{};

namespace {

// Float to int, cutting toward zero, without leaving the int range.
int TruncToInt(double v) {
  if (!(v > static_cast<double>(INT_MIN))) return v != v ? 0 : INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

// A blended channel: cut toward zero, anything above 255 is 255. The caller
// keeps the low byte, as the pixel mapping does.
inline int BlendChannel(float v) {
  if (v >= 255.0f) return 255;
  if (!(v > -2147483520.0f)) return INT_MIN;
  return static_cast<int>(v);
}

// Raw pixel access by bytes per pixel; the caller checks bounds and locks.
inline Uint32 ReadRaw(const Uint8* p, int bpp) {
  switch (bpp) {
    case 1:
      return *p;
    case 2:
      return *reinterpret_cast<const Uint16*>(p);
    case 3:
      return static_cast<Uint32>(p[0]) | (static_cast<Uint32>(p[1]) << 8) |
             (static_cast<Uint32>(p[2]) << 16);
    case 4:
      return *reinterpret_cast<const Uint32*>(p);
  }
  return 0;
}

inline void WriteRaw(Uint8* p, int bpp, Uint32 v) {
  switch (bpp) {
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

// The overlap of a w x h copy with both surfaces, worked out once: columns
// i0..i1-1 and rows j0..j1-1 of the rectangle are inside source and destination.
struct Span {
  int i0, i1, j0, j1;
};

bool OverlapSpan(const SDL_Surface* src, const SDL_Surface* dst, int dx, int dy, int sx, int sy,
                 int w, int h, Span* out) {
  long long i0 = 0, i1 = w, j0 = 0, j1 = h;
  if (-static_cast<long long>(sx) > i0) i0 = -static_cast<long long>(sx);
  if (-static_cast<long long>(dx) > i0) i0 = -static_cast<long long>(dx);
  if (static_cast<long long>(src->w) - sx < i1) i1 = static_cast<long long>(src->w) - sx;
  if (static_cast<long long>(dst->w) - dx < i1) i1 = static_cast<long long>(dst->w) - dx;
  if (-static_cast<long long>(sy) > j0) j0 = -static_cast<long long>(sy);
  if (-static_cast<long long>(dy) > j0) j0 = -static_cast<long long>(dy);
  if (static_cast<long long>(src->h) - sy < j1) j1 = static_cast<long long>(src->h) - sy;
  if (static_cast<long long>(dst->h) - dy < j1) j1 = static_cast<long long>(dst->h) - dy;
  // Only the rows of the band being drawn (all rows when not drawing in bands).
  if (g_band_lo - dy > j0) j0 = g_band_lo - dy;
  if (g_band_hi - dy < j1) j1 = g_band_hi - dy;
  if (i0 >= i1 || j0 >= j1) return false;
  out->i0 = static_cast<int>(i0);
  out->i1 = static_cast<int>(i1);
  out->j0 = static_cast<int>(j0);
  out->j1 = static_cast<int>(j1);
  return true;
}

// A format whose red, green and blue are whole bytes (the usual 32-bit display).
bool ByteChannels(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && f->Rmask &&
         f->Gmask && f->Bmask;
}

// Channel look-up for a 16-bit format: what SDL_GetRGB makes of each raw
// channel value, so the loop decodes exactly like SDL without a call per pixel.
struct Lut16 {
  Uint32 rmask, gmask, bmask;
  Uint8 r[256], g[256], b[256];
};

const Lut16& Lut16For(SDL_PixelFormat* f) {
  static Lut16 lut = {0, 0, 0, {}, {}, {}};
  if (lut.rmask != f->Rmask || lut.gmask != f->Gmask || lut.bmask != f->Bmask) {
    lut.rmask = f->Rmask;
    lut.gmask = f->Gmask;
    lut.bmask = f->Bmask;
    for (Uint32 v = 0; v < 256; ++v) {
      Uint8 r, g, b, dummy;
      SDL_GetRGB(((v << f->Rshift) & f->Rmask), f, &r, &dummy, &dummy);
      SDL_GetRGB(((v << f->Gshift) & f->Gmask), f, &dummy, &g, &dummy);
      SDL_GetRGB(((v << f->Bshift) & f->Bmask), f, &dummy, &dummy, &b);
      lut.r[v] = r;
      lut.g[v] = g;
      lut.b[v] = b;
    }
  }
  return lut;
}

// A 16-bit format with three colour channels of at most 8 bits.
bool Packed16(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 2 && f->Rmask && f->Gmask && f->Bmask && f->Rloss < 8 &&
         f->Gloss < 8 && f->Bloss < 8;
}

bool SameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
  return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
         a->Bmask == b->Bmask && a->Amask == b->Amask;
}

// The blend constants of one call.
struct BlendK {
  float fr, fg, fb;     // tint
  float fra, fga, fba;  // tint times opacity
  float inv;            // 1 - opacity
};

// Truncates a blended channel known to be 0 or more; above 255 is 255.
inline Uint32 Channel(float v) {
  int t = static_cast<int>(v);
  return static_cast<Uint32>(t > 255 ? 255 : t);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at a time where the processor has AVX2: every lane does the
// same single-precision operations in the same order as the four-pixel loop
// (no fused multiply-add), so the pixels come out the same. Returns the first
// column it did not do.
template <bool kTranslucent>
__attribute__((target("avx2"))) int BlendSpan8(const Uint32* s, Uint32* d, int i, int end,
                                               const BlendK& k, Uint32 opaque) {
  const __m256i byte = _mm256_set1_epi32(255), rgb = _mm256_set1_epi32(0xffffff);
  const __m256i green = _mm256_set1_epi32(0x00ff00),
                alpha = _mm256_set1_epi32(static_cast<int>(opaque));
  const __m256 vfr = _mm256_set1_ps(kTranslucent ? k.fra : k.fr);
  const __m256 vfg = _mm256_set1_ps(kTranslucent ? k.fga : k.fg);
  const __m256 vfb = _mm256_set1_ps(kTranslucent ? k.fba : k.fb);
  const __m256 vinv = _mm256_set1_ps(k.inv);
  for (; i + 8 <= end; i += 8) {
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    __m256 r1 = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(sv, 16), byte));
    __m256 g1 = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(sv, 8), byte));
    __m256 b1 = _mm256_cvtepi32_ps(_mm256_and_si256(sv, byte));
    __m256 rv = _mm256_mul_ps(vfr, r1), gv = _mm256_mul_ps(vfg, g1), bv = _mm256_mul_ps(vfb, b1);
    if (kTranslucent) {
      __m256 r2 = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(dv, 16), byte));
      __m256 g2 = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(dv, 8), byte));
      __m256 b2 = _mm256_cvtepi32_ps(_mm256_and_si256(dv, byte));
      rv = _mm256_add_ps(rv, _mm256_mul_ps(vinv, r2));
      gv = _mm256_add_ps(gv, _mm256_mul_ps(vinv, g2));
      bv = _mm256_add_ps(bv, _mm256_mul_ps(vinv, b2));
    }
    __m256i R = _mm256_cvttps_epi32(rv), G = _mm256_cvttps_epi32(gv), B = _mm256_cvttps_epi32(bv);
    R = _mm256_min_epi32(R, byte);
    G = _mm256_min_epi32(G, byte);
    B = _mm256_min_epi32(B, byte);
    __m256i out =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(R, 16), _mm256_slli_epi32(G, 8)),
                        _mm256_or_si256(B, alpha));
    __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(sv, rgb), green);
    out = _mm256_blendv_epi8(out, dv, keep);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
  }
  return i;
}

#endif

// Rows of the blend for the common 32-bit display (red, green, blue in bytes
// 2, 1, 0) at an opacity of 0 or more, where no channel can come out negative.
// The shifts are constants, and green pixels are kept by a select.
template <bool kTranslucent>
void BlendRows888(const SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy,
                  const Span& sp, const BlendK& k, Uint32 opaque) {
  for (int j = sp.j0; j < sp.j1; ++j) {
    const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                      static_cast<long>(sy + j) * src->pitch) +
                      sx;
    Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                          static_cast<long>(dy + j) * dst->pitch) +
                dx;
    int i = sp.i0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) i = BlendSpan8<kTranslucent>(s, d, i, sp.i1, k, opaque);
#endif
#if defined(__SSE2__)
    // Four pixels at a time; each lane does the same single-precision
    // operations in the same order as the loop below, so results are identical.
    const __m128i byte = _mm_set1_epi32(255), rgb = _mm_set1_epi32(0xffffff);
    const __m128i green = _mm_set1_epi32(0x00ff00),
                  alpha = _mm_set1_epi32(static_cast<int>(opaque));
    const __m128 vfr = _mm_set1_ps(kTranslucent ? k.fra : k.fr);
    const __m128 vfg = _mm_set1_ps(kTranslucent ? k.fga : k.fg);
    const __m128 vfb = _mm_set1_ps(kTranslucent ? k.fba : k.fb);
    const __m128 vinv = _mm_set1_ps(k.inv);
    for (; i + 4 <= sp.i1; i += 4) {
      __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128 r1 = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(sv, 16), byte));
      __m128 g1 = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(sv, 8), byte));
      __m128 b1 = _mm_cvtepi32_ps(_mm_and_si128(sv, byte));
      __m128 rv = _mm_mul_ps(vfr, r1), gv = _mm_mul_ps(vfg, g1), bv = _mm_mul_ps(vfb, b1);
      if (kTranslucent) {
        __m128 r2 = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(dv, 16), byte));
        __m128 g2 = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(dv, 8), byte));
        __m128 b2 = _mm_cvtepi32_ps(_mm_and_si128(dv, byte));
        rv = _mm_add_ps(rv, _mm_mul_ps(vinv, r2));
        gv = _mm_add_ps(gv, _mm_mul_ps(vinv, g2));
        bv = _mm_add_ps(bv, _mm_mul_ps(vinv, b2));
      }
      __m128i R = _mm_cvttps_epi32(rv), G = _mm_cvttps_epi32(gv), B = _mm_cvttps_epi32(bv);
      __m128i over;
      over = _mm_cmpgt_epi32(R, byte);
      R = _mm_or_si128(_mm_andnot_si128(over, R), _mm_and_si128(over, byte));
      over = _mm_cmpgt_epi32(G, byte);
      G = _mm_or_si128(_mm_andnot_si128(over, G), _mm_and_si128(over, byte));
      over = _mm_cmpgt_epi32(B, byte);
      B = _mm_or_si128(_mm_andnot_si128(over, B), _mm_and_si128(over, byte));
      __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(R, 16), _mm_slli_epi32(G, 8)),
                                 _mm_or_si128(B, alpha));
      __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(sv, rgb), green);
      out = _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, out));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < sp.i1; ++i) {
      Uint32 sp1 = s[i], dp = d[i];
      float r1 = static_cast<float>((sp1 >> 16) & 255), g1 = static_cast<float>((sp1 >> 8) & 255),
            b1 = static_cast<float>(sp1 & 255);
      Uint32 R, G, B;
      if (kTranslucent) {
        float r2 = static_cast<float>((dp >> 16) & 255), g2 = static_cast<float>((dp >> 8) & 255),
              b2 = static_cast<float>(dp & 255);
        R = Channel(k.fra * r1 + k.inv * r2);
        G = Channel(k.fga * g1 + k.inv * g2);
        B = Channel(k.fba * b1 + k.inv * b2);
      } else {
        R = Channel(k.fr * r1);
        G = Channel(k.fg * g1);
        B = Channel(k.fb * b1);
      }
      Uint32 out = (R << 16) | (G << 8) | B | opaque;
      d[i] = (sp1 & 0xffffffu) == 0x00ff00u ? dp : out;
    }
  }
}

bool Standard888(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0xff0000u && f->Gmask == 0xff00u && f->Bmask == 0xffu;
}

// Locks both surfaces where SDL needs it; false when a lock fails.
bool LockPair(SDL_Surface* src, SDL_Surface* dst) {
  if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) < 0) return false;
  if (src != dst && SDL_MUSTLOCK(src) && SDL_LockSurface(src) < 0) {
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
    return false;
  }
  return true;
}

void UnlockPair(SDL_Surface* src, SDL_Surface* dst) {
  if (src != dst && SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
}

}  // namespace

bool HasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

// Draws a sprite of the table at an anchor: offsets (mirrored with the
// picture), culling against the screen, then a centred or corner copy.
// Whether culling skips a sprite with these edges: one wholly off the
// screen, or for a turned sprite off a 100-pixel border around it.
static bool Culled(long long left, long long right, long long top, long long bottom, bool turned) {
  if (g_IsClip != 1) return false;
  if (!turned) return right < 0 || left > 640 || bottom < 0 || top > 360;
  return right < -100 || left > 740 || bottom < -100 || top > 460;
}

void ObjSetEx(int code, int tag, int x, int y, float zoom_x, float zoom_y, int mode, int r, int g,
              int b, int alpha, float angle, int flip, int corner, int draw_w, int draw_h) {
  if (code <= 0 || code >= g_CCodeCount) return;
  const bool plain = flip == 0 && r == 255 && g == 255 && b == 255 && alpha > 254 &&
                     g_Mozaike <= 1;
  for (int k = 0; code + k < g_CCodeCount; ++k) {
    const CharCode& c = g_CharCodeData[code + k];
    if (k > 0 && c.part != k + 1) break;
    int ox1 = c.ofs_x1, ox2 = c.ofs_x2, oy1 = c.ofs_y1, oy2 = c.ofs_y2;
    if (flip == 1 || flip == 3) {
      ox1 = -ox1;
      ox2 = -ox2;
    }
    if (flip == 2 || flip == 3) {
      oy1 = -oy1;
      oy2 = -oy2;
    }
    int cx = x + ox1 + ox2;
    int cy = y - oy1 - oy2;
    int hw = TruncToInt(c.width * zoom_x * 0.5);
    int hh = TruncToInt(c.height * zoom_y * 0.5);
    long long left = static_cast<long long>(cx) - hw, right = static_cast<long long>(cx) + hw;
    long long top = static_cast<long long>(cy) - hh, bottom = static_cast<long long>(cy) + hh;
    if (!Culled(left, right, top, bottom, angle != 0.0f)) {
      int w = draw_w >= 0 ? draw_w : c.width;
      int h = draw_h >= 0 ? draw_h : c.height;
      // An untouched copy (most sprites of a frame) goes straight to the
      // rectangle copy the chain below would end in.
      if (plain) {
        BltRect(c.sheet, corner ? cx : cx - w / 2, corner ? cy : cy - h / 2, c.src_x, c.src_y, w, h);
        continue;
      }
      float a = std::trunc(angle);
      if (corner)
        BltFunction(c.sheet, cx, cy, c.src_x, c.src_y, w, h, zoom_x, zoom_y, mode, r, g, b, alpha,
                    a, tag, flip);
      else
        BltFunctionEx(c.sheet, cx, cy, c.src_x, c.src_y, w, h, zoom_x, zoom_y, mode, r, g, b, alpha,
                      a, tag, flip);
    }
  }
}

void ObjSetRow(int code, int x, int step, int count, int y) {
  if (code <= 0 || code >= g_CCodeCount || count <= 0) return;
  const bool parts = code + 1 < g_CCodeCount && g_CharCodeData[code + 1].part == 2;
  if (g_Mozaike > 1 || step <= 0 || parts) {
    for (int i = 0; i < count; ++i)
      ObjSetEx(code, 0, x + step * i, y, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1);
    return;
  }
  // As ObjSetEx places and culls each copy; with the copies left to right,
  // those that stay form one run.
  const CharCode& c = g_CharCodeData[code];
  const int hw = TruncToInt(c.width * 1.0f * 0.5);
  const int hh = TruncToInt(c.height * 1.0f * 0.5);
  const int cy = y - c.ofs_y1 - c.ofs_y2;
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i) {
    const long long cx = x + step * i + c.ofs_x1 + c.ofs_x2;
    if (Culled(cx - hw, cx + hw, static_cast<long long>(cy) - hh, static_cast<long long>(cy) + hh,
               false))
      continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return;
  const int cx = x + step * first + c.ofs_x1 + c.ofs_x2;
  BltRectRepeat(c.sheet, cx - c.width / 2, cy - c.height / 2, c.src_x, c.src_y, c.width, c.height,
                step, last - first + 1);
}

// Draws a rectangle of a slot with its top-left at (x, y); the tint becomes one colour word.
void BltFunction(int slot, int x, int y, int src_x, int src_y, int w, int h, float, float, int mode,
                 int r, int g, int b, int alpha, float, int, int flip) {
  uint32_t colour = static_cast<uint32_t>(r) + 256u * static_cast<uint32_t>(g) +
                    65536u * static_cast<uint32_t>(b);
  BltFunctionBGR(slot, x, y, src_x, src_y, w, h, mode, alpha, flip, static_cast<int>(colour));
}

// Draws a rectangle of a slot centred on (x, y).
void BltFunctionEx(int slot, int x, int y, int src_x, int src_y, int w, int h, float zoom_x,
                   float zoom_y, int mode, int r, int g, int b, int alpha, float angle, int tag,
                   int flip) {
  BltFunction(slot, x - w / 2, y - h / 2, src_x, src_y, w, h, zoom_x, zoom_y, mode, r, g, b, alpha,
              angle, tag, flip);
}

// Chooses the mosaic, the plain copy or the blend, and splits a mirrored
// picture into columns, rows or pixels copied in reverse order.
void BltFunctionBGR(int slot, int x, int y, int src_x, int src_y, int w, int h, int, int alpha,
                    int flip, int colour) {
  if (slot < 0 || slot >= BITMAP_NUM || !bitmap[slot] || !g_screen) return;
  SDL_Surface* src = bitmap[slot];
  if (g_Mozaike > 1) {
    BltMozaiku(src, g_screen, x + disp_offset_x, y + disp_offset_y, src_x, src_y, w, h, g_Mozaike);
    return;
  }
  if (colour == 16777215 && alpha > 254) {
    switch (flip) {
      case 1:
        for (int i = 0; i < w; ++i) BltRect(slot, x + i, y, src_x + w - 1 - i, src_y, 1, h);
        break;
      case 2:
        for (int i = 0; i < h; ++i) BltRect(slot, x, y + i, src_x, src_y + h - 1 - i, w, 1);
        break;
      case 3:
        for (int j = 0; j < h; ++j)
          for (int i = 0; i < w; ++i)
            BltRect(slot, x + i, y + j, src_x + w - 1 - i, src_y + h - 1 - j, 1, 1);
        break;
      default:
        BltRect(slot, x, y, src_x, src_y, w, h);
        break;
    }
    return;
  }
  float fr = static_cast<float>(colour & 255) / 255;
  float fg = static_cast<float>((colour >> 8) & 255) / 255;
  float fb = static_cast<float>((colour >> 16) & 255) / 255;
  float fa = static_cast<float>(alpha) / 255;
  int dx = x + disp_offset_x, dy = y + disp_offset_y;
  switch (flip) {
    case 1:
      for (int i = 0; i < w; ++i)
        rgb_blend(src, g_screen, dx + i, dy, src_x + w - 1 - i, src_y, 1, h, fr, fg, fb, fa);
      break;
    case 2:
      for (int i = 0; i < h; ++i)
        rgb_blend(src, g_screen, dx, dy + i, src_x, src_y + h - 1 - i, w, 1, fr, fg, fb, fa);
      break;
    case 3:
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
          rgb_blend(src, g_screen, dx + i, dy + j, src_x + w - 1 - i, src_y + h - 1 - j, 1, 1, fr,
                    fg, fb, fa);
      break;
    default:
      rgb_blend(src, g_screen, dx, dy, src_x, src_y, w, h, fr, fg, fb, fa);
      break;
  }
}

// Tints and fades a rectangle over the destination; pure green source pixels
// are transparent. Draws nothing on an 8-bit destination.
void rgb_blend(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w, int h,
               float fr, float fg, float fb, float fa) {
  if (!src || !dst) return;
  int dbpp = dst->format->BytesPerPixel;
  if (dbpp < 2 || dbpp > 4) return;
  if (g_band_recording && BandRecordBlend(src, dst, dx, dy, sx, sy, w, h, fr, fg, fb, fa)) return;
  Span sp;
  if (!OverlapSpan(src, dst, dx, dy, sx, sy, w, h, &sp)) return;
  if (!LockPair(src, dst)) return;
  const SDL_PixelFormat* sf = src->format;
  const SDL_PixelFormat* df = dst->format;
  int sbpp = sf->BytesPerPixel;
  const bool translucent = fa < 1;
  const float fra = fa * fr, fga = fa * fg, fba = fa * fb, inv = 1 - fa;
  if (fa >= 0 && Standard888(sf) && Standard888(df)) {
    const BlendK k = {fr, fg, fb, fra, fga, fba, inv};
    if (translucent)
      BlendRows888<true>(src, dst, dx, dy, sx, sy, sp, k, df->Amask);
    else
      BlendRows888<false>(src, dst, dx, dy, sx, sy, sp, k, df->Amask);
  } else if (ByteChannels(sf) && ByteChannels(df)) {
    // The usual 32-bit display: channels are plain bytes of the pixel word.
    const Uint32 smask = sf->Rmask | sf->Gmask | sf->Bmask;
    const Uint32 green = sf->Gmask;
    const int srs = sf->Rshift, sgs = sf->Gshift, sbs = sf->Bshift;
    const int drs = df->Rshift, dgs = df->Gshift, dbs = df->Bshift;
    const Uint32 opaque = df->Amask;
    for (int j = sp.j0; j < sp.j1; ++j) {
      const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                        static_cast<long>(sy + j) * src->pitch) +
                        sx;
      Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                            static_cast<long>(dy + j) * dst->pitch) +
                  dx;
      for (int i = sp.i0; i < sp.i1; ++i) {
        Uint32 sp1 = s[i];
        if ((sp1 & smask) == green) continue;
        int r1 = (sp1 >> srs) & 255, g1 = (sp1 >> sgs) & 255, b1 = (sp1 >> sbs) & 255;
        int R, G, B;
        if (translucent) {
          Uint32 dp = d[i];
          int r2 = (dp >> drs) & 255, g2 = (dp >> dgs) & 255, b2 = (dp >> dbs) & 255;
          R = BlendChannel(fra * r1 + inv * r2);
          G = BlendChannel(fga * g1 + inv * g2);
          B = BlendChannel(fba * b1 + inv * b2);
        } else {
          R = BlendChannel(fr * r1);
          G = BlendChannel(fg * g1);
          B = BlendChannel(fb * b1);
        }
        d[i] = (static_cast<Uint32>(R & 255) << drs) | (static_cast<Uint32>(G & 255) << dgs) |
               (static_cast<Uint32>(B & 255) << dbs) | opaque;
      }
    }
  } else if (Packed16(sf) && SameFormat(sf, df)) {
    // The 16-bit display: decode by table, encode by shifts as SDL_MapRGBA does.
    const Lut16& lut = Lut16For(const_cast<SDL_PixelFormat*>(sf));
    const int rs = sf->Rshift, gs = sf->Gshift, bs = sf->Bshift;
    const int rl = sf->Rloss, gl = sf->Gloss, bl = sf->Bloss;
    const Uint32 rm = sf->Rmask >> rs, gm = sf->Gmask >> gs, bm = sf->Bmask >> bs;
    const Uint32 opaque = df->Amask;
    for (int j = sp.j0; j < sp.j1; ++j) {
      const Uint16* s = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(src->pixels) +
                                                        static_cast<long>(sy + j) * src->pitch) +
                        sx;
      Uint16* d = reinterpret_cast<Uint16*>(static_cast<Uint8*>(dst->pixels) +
                                            static_cast<long>(dy + j) * dst->pitch) +
                  dx;
      for (int i = sp.i0; i < sp.i1; ++i) {
        Uint32 sp1 = s[i];
        int r1 = lut.r[(sp1 >> rs) & rm], g1 = lut.g[(sp1 >> gs) & gm],
            b1 = lut.b[(sp1 >> bs) & bm];
        if (r1 == 0 && g1 == 255 && b1 == 0) continue;
        int R, G, B;
        if (translucent) {
          Uint32 dp = d[i];
          int r2 = lut.r[(dp >> rs) & rm], g2 = lut.g[(dp >> gs) & gm], b2 = lut.b[(dp >> bs) & bm];
          R = BlendChannel(fra * r1 + inv * r2);
          G = BlendChannel(fga * g1 + inv * g2);
          B = BlendChannel(fba * b1 + inv * b2);
        } else {
          R = BlendChannel(fr * r1);
          G = BlendChannel(fg * g1);
          B = BlendChannel(fb * b1);
        }
        d[i] = static_cast<Uint16>((static_cast<Uint32>((R & 255) >> rl) << rs) |
                                   (static_cast<Uint32>((G & 255) >> gl) << gs) |
                                   (static_cast<Uint32>((B & 255) >> bl) << bs) | opaque);
      }
    }
  } else {
    // Any other pair of formats: SDL's own colour conversion.
    for (int j = sp.j0; j < sp.j1; ++j) {
      const Uint8* s = static_cast<const Uint8*>(src->pixels) +
                       static_cast<long>(sy + j) * src->pitch + static_cast<long>(sx) * sbpp;
      Uint8* d = static_cast<Uint8*>(dst->pixels) + static_cast<long>(dy + j) * dst->pitch +
                 static_cast<long>(dx) * dbpp;
      for (int i = sp.i0; i < sp.i1; ++i) {
        Uint8 r1, g1, b1, r2, g2, b2;
        SDL_GetRGB(ReadRaw(s + i * sbpp, sbpp), const_cast<SDL_PixelFormat*>(sf), &r1, &g1, &b1);
        if (r1 == 0 && g1 == 255 && b1 == 0) continue;
        int R, G, B;
        if (translucent) {
          SDL_GetRGB(ReadRaw(d + i * dbpp, dbpp), const_cast<SDL_PixelFormat*>(df), &r2, &g2, &b2);
          R = BlendChannel(fra * r1 + inv * r2);
          G = BlendChannel(fga * g1 + inv * g2);
          B = BlendChannel(fba * b1 + inv * b2);
        } else {
          R = BlendChannel(fr * r1);
          G = BlendChannel(fg * g1);
          B = BlendChannel(fb * b1);
        }
        WriteRaw(d + i * dbpp, dbpp,
                 SDL_MapRGBA(const_cast<SDL_PixelFormat*>(df), static_cast<Uint8>(R & 255),
                             static_cast<Uint8>(G & 255), static_cast<Uint8>(B & 255), 255));
      }
    }
  }
  UnlockPair(src, dst);
}

// Paints a rectangle as cell x cell blocks, each in the colour sampled at the
// block's corner (one pixel in for the first row and column); transparent
// samples leave their block unpainted. Samples never leave the source.
void BltMozaiku(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w, int h,
                int cell) {
  if (!src || !dst || cell <= 0) return;
  if (g_band_recording && BandRecordMosaic(src, dst, dx, dy, sx, sy, w, h, cell)) return;
  Span sp;
  if (!OverlapSpan(src, dst, dx, dy, sx, sy, w, h, &sp)) return;
  if (!LockPair(src, dst)) return;
  const SDL_PixelFormat* sf = src->format;
  int sbpp = sf->BytesPerPixel, dbpp = dst->format->BytesPerPixel;
  // Pure green by colour: with whole-byte or 5/6-bit channels the colour bits
  // of the raw value decide it; a palette needs SDL's look-up.
  const bool by_mask = sbpp >= 2 && sf->Rmask && sf->Gmask && sf->Bmask;
  const Uint32 rgb_mask = sf->Rmask | sf->Gmask | sf->Bmask;
  const Uint32 green = SDL_MapRGB(const_cast<SDL_PixelFormat*>(sf), 0, 255, 0) & rgb_mask;
  const int last_x = src->w - 1, last_y = src->h - 1;
  // The visible blocks of a row as (first pixel, length, value); every row
  // that samples the same source row gets the same ones.
  struct Block {
    int i, n;
    Uint32 v;
  };
  static thread_local std::vector<Block> blocks;
  blocks.clear();
  int sampled = -1;
  for (int j = sp.j0; j < sp.j1; ++j) {
    int qy = cell * (j / cell);
    if (qy == 0) qy = 1;
    long long ty = static_cast<long long>(sy) + qy;
    int py = ty < 0 ? 0 : (ty > last_y ? last_y : static_cast<int>(ty));
    const Uint8* srow = static_cast<const Uint8*>(src->pixels) + static_cast<long>(py) * src->pitch;
    Uint8* drow = static_cast<Uint8*>(dst->pixels) + static_cast<long>(dy + j) * dst->pitch;
    if (py != sampled) {
      sampled = py;
      blocks.clear();
      // One sample per block, then a run of equal pixels up to the block's end.
      for (int i = sp.i0; i < sp.i1;) {
        long long block_start = static_cast<long long>(cell) * (i / cell);
        long long block_end = block_start + cell;
        int run_end = block_end < sp.i1 ? static_cast<int>(block_end) : sp.i1;
        long long qx = block_start == 0 ? 1 : block_start;
        long long tx = static_cast<long long>(sx) + qx;
        int px = tx < 0 ? 0 : (tx > last_x ? last_x : static_cast<int>(tx));
        Uint32 v = ReadRaw(srow + static_cast<long>(px) * sbpp, sbpp);
        bool transparent;
        if (by_mask) {
          transparent = (v & rgb_mask) == green;
        } else {
          Uint8 r, g, b;
          SDL_GetRGB(v, const_cast<SDL_PixelFormat*>(sf), &r, &g, &b);
          transparent = r == 0 && g == 255 && b == 0;
        }
        if (!transparent) blocks.push_back({i, run_end - i, v});
        i = run_end;
      }
    }
    for (const Block& blk : blocks) {
      Uint8* p = drow + static_cast<long>(dx + blk.i) * dbpp;
      const int n = blk.n;
      const Uint32 v = blk.v;
      if (dbpp == 4) {
        Uint32* q = reinterpret_cast<Uint32*>(p);
        for (int k = 0; k < n; ++k) q[k] = v;
      } else if (dbpp == 2) {
        Uint16* q = reinterpret_cast<Uint16*>(p);
        for (int k = 0; k < n; ++k) q[k] = static_cast<Uint16>(v);
      } else {
        for (int k = 0; k < n; ++k) WriteRaw(p + k * dbpp, dbpp, v);
      }
    }
  }
  UnlockPair(src, dst);
}

// Switches the mosaic for all later sprites (cell size above 1 means on).
void SetMozaiku(int cell) {
  g_Mozaike = cell;
}

// Switches the culling of off-screen sprites (on while exactly 1).
void SetObjSetClip(int on) {
  g_IsClip = on;
}

// The raw pixel at (x, y) by the surface's bytes per pixel; no checks, no lock.
Uint32 SDL_wheel_GetPixel(SDL_Surface* surface, int x, int y) {
  int bpp = surface->format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) +
                   static_cast<long>(y) * surface->pitch + static_cast<long>(x) * bpp;
  return ReadRaw(p, bpp);
}

// Writes a raw pixel at (x, y), the coordinates taken as 16-bit values; no checks, no lock.
void SDL_wheel_PutPixel(SDL_Surface* surface, int x, int y, Uint32 pixel) {
  int px = static_cast<Sint16>(static_cast<Uint16>(static_cast<unsigned>(x) & 0xffffu));
  int py = static_cast<Sint16>(static_cast<Uint16>(static_cast<unsigned>(y) & 0xffffu));
  int bpp = surface->format->BytesPerPixel;
  Uint8* p = static_cast<Uint8*>(surface->pixels) + static_cast<long>(py) * surface->pitch +
             static_cast<long>(px) * bpp;
  WriteRaw(p, bpp, pixel);
}

// A colour in the drawing target's pixel format, each component modulo 256.
Uint32 SDL_wheel_MapRgba(int r, int g, int b, int a) {
  if (!g_screen) return 0;
  return SDL_MapRGBA(g_screen->format, static_cast<Uint8>(r & 255), static_cast<Uint8>(g & 255),
                     static_cast<Uint8>(b & 255), static_cast<Uint8>(a & 255));
}
