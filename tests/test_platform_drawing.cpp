// The drawing kernels give exactly the pixels of the plain forms: the
// rectangle copy and the sprites those of SDL's own colour-keyed blit, the
// blend and the mosaic those of their per-pixel rules, on noisy pictures
// full of the transparent colour and its near misses, with every kind of
// clipping. Every kernel writes only the rows it is given, and drawing kept
// in the draw list gives the picture of drawing at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/init.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "platform/pixels.h"
#include "platform/spriteruns.h"
#include "support/drawing_pixels.h"
#include "support/platform_video.h"

namespace {

// A rectangle somewhere on or around the screen: small sprites, thin strips
// and large pictures, partly outside the source or the screen.
struct Rect {
  int x, y, sx, sy, w, h;
};
Rect RandomRect(int src_w, int src_h) {
  Rect r;
  const int kind = Rnd(4);
  r.w = kind == 0 ? 1 : kind == 1 ? 1 + Rnd(16) : kind == 2 ? 1 + Rnd(100) : 1 + Rnd(700);
  r.h = kind == 0 ? 1 + Rnd(400) : kind == 1 ? 1 + Rnd(16) : 1 + Rnd(100);
  if (Rnd(5) == 0) std::swap(r.w, r.h);
  r.x = Rnd(760) - 60;
  r.y = Rnd(480) - 60;
  r.sx = Rnd(src_w + 20) - 10;
  r.sy = Rnd(src_h + 20) - 10;
  return r;
}

// Redirects drawing to slot 3 when asked, and clips the drawing target to a
// random rectangle in every seventh round, else not at all.
void AimAtTarget(int round, bool redirected) {
  if (redirected) SwapToSecondary(3);
  if (round % 7 == 3) {
    RandomClip(g_screen, 400, 250);
  } else {
    SDL_SetClipRect(g_screen, nullptr);
  }
}

// Draws once the game's way and once the reference's way from the same
// picture on the screen: whether both give the same pixels.
template <class Ours, class Reference>
bool SameAsReference(Ours ours, Reference reference) {
  const std::vector<Uint8> before = Pixels(g_screen);
  ours();
  const std::vector<Uint8> drawn = Pixels(g_screen);
  SetPixels(g_screen, before);
  reference();
  return Pixels(g_screen) == drawn;
}

class FastDrawingTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    g_seed = 7;
  }
  // A noisy sheet in slot 1 with the game's transparent colour, and noise on the screen.
  void Prepare() {
    FillSlot(1, 300, 200, 10, 20, 30);
    FillNoise(SlotSurface(1));
    FillNoise(g_screen);
  }
  // The game's main sheet in slot 1: noise around its transparent colour.
  void NoiseSheet() {
    FillSlot(1, 2048, 1800, 0, 255, 0);
    FillNoise(SlotSurface(1));
  }
  // That sheet, a noisy 700 x 400 slot 3 to draw into, and noise on the screen.
  void PrepareSprites() {
    NoiseSheet();
    CreateSurface(3, 700, 400);
    FillNoise(SlotSurface(3));
    FillNoise(g_screen);
  }
};

// The rectangle copy against SDL_BlitSurface itself, at 32 and 16 bits, with
// the display offset, a clip rectangle and drawing redirected to a slot.
TEST_F(FastDrawingTest, RectangleCopyIsSdlsColourKeyedBlit) {
  for (int bpp : {32, 16}) {
    SetTestVideoMode(640, 360, bpp);
    Prepare();
    CreateSurface(3, 500, 300);
    FillNoise(SlotSurface(3));
    CreateSurface(4, 300, 200);  // a slot without transparent colour
    FillNoise(SlotSurface(4));
    for (int round = 0; round < 600; ++round) {
      SCOPED_TRACE(round);
      const bool redirected = round % 5 == 4;
      AimAtTarget(round, redirected);
      const int ox = Rnd(3) == 0 ? Rnd(11) - 5 : 0, oy = Rnd(3) == 0 ? Rnd(11) - 5 : 0;
      BltOffset(ox, oy);
      const int slot = round % 3 == 2 ? 4 : 1;
      const Rect r = RandomRect(SlotSurface(slot)->w, SlotSurface(slot)->h);
      ASSERT_TRUE(SameAsReference(
          [&] { BltRect(slot, r.x, r.y, r.sx, r.sy, r.w, r.h); },
          [&] {
            // What SDL does with the same rectangle once it lies inside the source
            // (SDL moves the destination with a clipped source corner the same way).
            int sx = r.sx, sy = r.sy, w = r.w, h = r.h, dx = r.x + ox, dy = r.y + oy;
            if (sx < 0) dx -= sx, w += sx, sx = 0;
            if (sy < 0) dy -= sy, h += sy, sy = 0;
            if (w > 0 && h > 0 && dx > -32768 && dy > -32768) {
              SDL_Rect sr = {static_cast<Sint16>(sx), static_cast<Sint16>(sy),
                             static_cast<Uint16>(w), static_cast<Uint16>(h)};
              SDL_Rect dr = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0};
              SDL_BlitSurface(SlotSurface(slot), &sr, g_screen, &dr);
            }
          }))
          << "bpp " << bpp << " rect " << r.x << "," << r.y << " from " << r.sx << "," << r.sy
          << " " << r.w << "x" << r.h;
      if (redirected) SwapToSecondary(3);
    }
    SDL_SetClipRect(g_screen, nullptr);
    BltOffset(0, 0);
  }
}

// The blend by its per-pixel rule: the colour of each channel through the
// formats, (fa fr) r1 + (1 - fa) r2 in single precision, cut toward zero and
// capped at 255; pure green is left out.
void ReferenceBlend(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w,
                    int h, float fr, float fg, float fb, float fa) {
  if (dst->format->BytesPerPixel < 2) return;
  SDL_LockSurface(dst);
  const float fra = fa * fr, fga = fa * fg, fba = fa * fb, inv = 1 - fa;
  for (int j = 0; j < h; ++j) {
    if (sy + j < 0 || sy + j >= src->h || dy + j < 0 || dy + j >= dst->h) continue;
    for (int i = 0; i < w; ++i) {
      if (sx + i < 0 || sx + i >= src->w || dx + i < 0 || dx + i >= dst->w) continue;
      Uint8 r1, g1, b1, r2, g2, b2;
      SDL_GetRGB(SDL_wheel_GetPixel(src, sx + i, sy + j), src->format, &r1, &g1, &b1);
      if (r1 == 0 && g1 == 255 && b1 == 0) continue;
      SDL_GetRGB(SDL_wheel_GetPixel(dst, dx + i, dy + j), dst->format, &r2, &g2, &b2);
      float v[3];
      if (fa < 1) {
        v[0] = fra * r1 + inv * r2;
        v[1] = fga * g1 + inv * g2;
        v[2] = fba * b1 + inv * b2;
      } else {
        v[0] = fr * r1;
        v[1] = fg * g1;
        v[2] = fb * b1;
      }
      int c[3];
      for (int k = 0; k < 3; ++k) c[k] = v[k] >= 255.0f ? 255 : static_cast<int>(v[k]);
      SDL_wheel_PutPixel(dst, dx + i, dy + j,
                         SDL_MapRGBA(dst->format, static_cast<Uint8>(c[0]),
                                     static_cast<Uint8>(c[1]), static_cast<Uint8>(c[2]), 255));
    }
  }
  SDL_UnlockSurface(dst);
}

TEST_F(FastDrawingTest, BlendFollowsItsRuleExactly) {
  for (int bpp : {32, 16}) {
    SetTestVideoMode(640, 360, bpp);
    Prepare();
    for (int round = 0; round < 400; ++round) {
      SCOPED_TRACE(round);
      const Rect r = RandomRect(SlotSurface(1)->w, SlotSurface(1)->h);
      const int alphas[] = {0, 1, 127, 128, 254, 255, Rnd(256)};
      const float fa = static_cast<float>(alphas[Rnd(7)]) / 255;
      const float fr = static_cast<float>(Rnd(3) == 0 ? 255 : Rnd(256)) / 255;
      const float fg = static_cast<float>(Rnd(3) == 0 ? 255 : Rnd(256)) / 255;
      const float fb = static_cast<float>(Rnd(3) == 0 ? 255 : Rnd(256)) / 255;
      ASSERT_TRUE(SameAsReference(
          [&] {
            rgb_blend(SlotSurface(1), g_screen, r.x, r.y, r.sx, r.sy, r.w, r.h, fr, fg, fb, fa);
          },
          [&] {
            ReferenceBlend(SlotSurface(1), g_screen, r.x, r.y, r.sx, r.sy, r.w, r.h, fr, fg, fb,
                           fa);
          }))
          << "bpp " << bpp << " alpha " << fa;
    }
  }
}

// The mosaic by its rule: block corners (1 for the first row and column),
// samples kept inside the source, green samples leave their block alone; a
// sample is written as it is onto a picture of its own format, else as its
// colour in the target's format.
void ReferenceMosaic(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w,
                     int h, int cell) {
  const SDL_PixelFormat *sf = src->format, *df = dst->format;
  const bool same = sf->BytesPerPixel == df->BytesPerPixel && sf->Rmask == df->Rmask &&
                    sf->Gmask == df->Gmask && sf->Bmask == df->Bmask;
  SDL_LockSurface(dst);
  for (int j = 0; j < h; ++j) {
    if (sy + j < 0 || sy + j >= src->h || dy + j < 0 || dy + j >= dst->h) continue;
    for (int i = 0; i < w; ++i) {
      if (sx + i < 0 || sx + i >= src->w || dx + i < 0 || dx + i >= dst->w) continue;
      int qx = cell * (i / cell), qy = cell * (j / cell);
      if (qx == 0) qx = 1;
      if (qy == 0) qy = 1;
      int px = sx + qx, py = sy + qy;
      px = px < 0 ? 0 : px > src->w - 1 ? src->w - 1 : px;
      py = py < 0 ? 0 : py > src->h - 1 ? src->h - 1 : py;
      const Uint32 v = SDL_wheel_GetPixel(src, px, py);
      Uint8 r, g, b;
      SDL_GetRGB(v, src->format, &r, &g, &b);
      if (r == 0 && g == 255 && b == 0) continue;
      SDL_wheel_PutPixel(dst, dx + i, dy + j, same ? v : SDL_MapRGB(dst->format, r, g, b));
    }
  }
  SDL_UnlockSurface(dst);
}

// A noisy picture of the other kind than the screen's: 16 bits onto 32, 32 onto 16.
SDL_Surface* OtherFormatNoise(int w, int h) {
  SDL_Surface* s =
      g_screen->format->BytesPerPixel == 4
          ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0)
          : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
  FillNoise(s);
  return s;
}

TEST_F(FastDrawingTest, MosaicFollowsItsRuleExactly) {
  for (int bpp : {32, 16}) {
    SetTestVideoMode(640, 360, bpp);
    Prepare();
    SDL_Surface* other = OtherFormatNoise(300, 200);
    for (int round = 0; round < 300; ++round) {
      SCOPED_TRACE(round);
      SDL_Surface* src = round % 3 == 2 ? other : SlotSurface(1);
      const Rect r = RandomRect(src->w, src->h);
      const int cells[] = {2, 3, 4, 7, 22, 1 + Rnd(40)};
      const int cell = cells[Rnd(6)];
      ASSERT_TRUE(SameAsReference(
          [&] { BltMozaiku(src, g_screen, r.x, r.y, r.sx, r.sy, r.w, r.h, cell); },
          [&] { ReferenceMosaic(src, g_screen, r.x, r.y, r.sx, r.sy, r.w, r.h, cell); }))
          << "bpp " << bpp << " cell " << cell << (src == other ? " other format" : "");
    }
    SDL_FreeSurface(other);
  }
}

// A mosaic onto a picture of another pixel format paints the colours SDL's
// own blit gives there, 32 bits onto 16 and 16 onto 32: a picture of red,
// magenta, blue and black blocks as wide as the mosaic's cells comes out as
// it is.
TEST_F(FastDrawingTest, MosaicOntoAnotherFormatIsSdlsBlit) {
  const struct {
    int bpp;
    Uint32 r, g, b;
  } k32 = {32, 0x00ff0000, 0x0000ff00, 0x000000ff}, k16 = {16, 0xf800, 0x07e0, 0x001f};
  const struct { decltype(k32) from, to; } pairs[] = {{k32, k16}, {k16, k32}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << p.from.bpp << " bits onto " << p.to.bpp);
    SDL_Surface* src =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 32, p.from.bpp, p.from.r, p.from.g, p.from.b, 0);
    SDL_Surface* ours =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 32, p.to.bpp, p.to.r, p.to.g, p.to.b, 0);
    SDL_Surface* sdl =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 32, p.to.bpp, p.to.r, p.to.g, p.to.b, 0);
    const Uint8 colours[][3] = {{255, 0, 0}, {255, 0, 255}, {0, 0, 255}, {0, 0, 0}};
    for (int k = 0; k < 16; ++k) {
      SDL_Rect block = {static_cast<Sint16>(8 * (k % 8)), static_cast<Sint16>(16 * (k / 8)), 8, 16};
      const Uint8* c = colours[(k + k / 8) % 4];
      SDL_FillRect(src, &block, SDL_MapRGB(src->format, c[0], c[1], c[2]));
    }
    BltMozaiku(src, ours, 0, 0, 0, 0, 64, 32, 8);
    SDL_BlitSurface(src, nullptr, sdl, nullptr);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        int r, g, b;
        ReadRGB(sdl, x, y, &r, &g, &b);
        ExpectRGB(ours, x, y, r, g, b);
      }
    ExpectRGB(ours, 4, 4, 255, 0, 0);
    SDL_FreeSurface(src);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdl);
  }
}

}  // namespace

// A row of sprite copies (the backdrop's layers) against one ObjSetEx per
// copy: overlapping and spread copies, copies culled at either end, the
// display offset and clip rectangles, culling off, a sheet repainted or
// replaced between rows, and the cases that go copy by copy (16 bits, the
// mosaic, drawing into a slot).
TEST_F(FastDrawingTest, SpriteRowIsOneObjSetExPerCopy) {
  static const int kCodes[] = {SPR_SKY,          SPR_BG_FAR,     SPR_BG_NEAR,
                               SPR_BG_THIRD + 1, SPR_FADE_TILE0, SPR_PLYSHOT};
  for (int bpp : {32, 16}) {
    SetTestVideoMode(640, 360, bpp);
    PrepareSprites();
    for (int round = 0; round < 300; ++round) {
      SCOPED_TRACE(round);
      const int code = kCodes[Rnd(6)];
      const CharCode& c = g_CharCodeData[code];
      if (round % 9 == 5) {  // a few pixels of the sprite repainted in place
        for (int k = 0; k < 3; ++k)
          PutRGB(SlotSurface(1), c.src_x + Rnd(c.width), c.src_y + Rnd(c.height), Rnd(256),
                 Rnd(256), Rnd(2) ? 0 : 255);
      }
      if (round % 100 == 50) {  // the sheet replaced by another picture
        NoiseSheet();
      }
      const bool redirected = round % 11 == 10;
      AimAtTarget(round, redirected);
      BltOffset(Rnd(3) == 0 ? Rnd(21) - 10 : 0, Rnd(3) == 0 ? Rnd(21) - 10 : 0);
      g_IsClip = Rnd(5) == 0 ? 0 : 1;
      g_Mozaike = round % 13 == 6 ? 2 + Rnd(6) : 0;
      // Layers and tile rows as the backdrop uses them, and random rows.
      int x = -Rnd(300), step = 1 + Rnd(300), count = 1 + Rnd(70), y = Rnd(500) - 70;
      if (round % 4 == 0) x = -Rnd(10), step = 10, count = 66, y = 140;
      if (round % 4 == 1) x = 0, step = 32, count = 21, y = 32 * Rnd(12) - 32;
      ASSERT_TRUE(SameAsReference([&] { ObjSetRow(code, x, step, count, y); },
                                  [&] {
                                    for (int i = 0; i < count; ++i)
                                      ObjSetEx(code, 0, x + step * i, y, 1.0f, 1.0f, 0, 255, 255,
                                               255, 255, 0.0f, 0, 0, -1, -1);
                                  }))
          << "bpp " << bpp << " code " << code << " x " << x << " step " << step << " count "
          << count << " y " << y;
      if (redirected) SwapToSecondary(3);
    }
    g_IsClip = 1;
    g_Mozaike = 0;
    SDL_SetClipRect(g_screen, nullptr);
    BltOffset(0, 0);
  }
}

// Plain sprites (drawn by their prepared runs at 32 bits) against SDL's own
// colour-keyed blit of their rectangle, with the display offset, clip
// rectangles, drawing redirected to a slot, and the sheet repainted in
// place or replaced now and then.
TEST_F(FastDrawingTest, PlainSpritesAreSdlsColourKeyedBlit) {
  for (int bpp : {32, 16}) {
    SetTestVideoMode(640, 360, bpp);
    PrepareSprites();
    g_IsClip = 0;
    for (int round = 0; round < 300; ++round) {
      SCOPED_TRACE(round);
      int code = 1 + Rnd(CHARCODE_NUM - 1);
      if (g_CharCodeData[code].sheet != 1) code = SPR_ENESHOT;
      const CharCode& c = g_CharCodeData[code];
      if (round % 9 == 5)
        for (int k = 0; k < 5; ++k)
          PutRGB(SlotSurface(1), c.src_x + Rnd(c.width), c.src_y + Rnd(c.height), Rnd(2) ? 0 : 9,
                 Rnd(2) ? 255 : 7, Rnd(2) ? 0 : 5);
      if (round % 100 == 50) {
        NoiseSheet();
      }
      const bool redirected = round % 11 == 10;
      AimAtTarget(round, redirected);
      const int ox = Rnd(3) == 0 ? Rnd(21) - 10 : 0, oy = Rnd(3) == 0 ? Rnd(21) - 10 : 0;
      BltOffset(ox, oy);
      const int x = Rnd(900) - 130, y = Rnd(600) - 120;
      ASSERT_TRUE(SameAsReference(
          [&] { ObjSetEx(code, 0, x, y, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1); },
          [&] {
            const int left = x + c.ofs_x2 - c.width / 2 + ox,
                      top = y - c.ofs_y2 - c.height / 2 + oy;
            SDL_Rect sr = {static_cast<Sint16>(c.src_x), static_cast<Sint16>(c.src_y),
                           static_cast<Uint16>(c.width), static_cast<Uint16>(c.height)};
            SDL_Rect dr = {static_cast<Sint16>(left), static_cast<Sint16>(top), 0, 0};
            SDL_BlitSurface(SlotSurface(1), &sr, g_screen, &dr);
          }))
          << "bpp " << bpp << " code " << code << " at " << x << "," << y;
      if (redirected) SwapToSecondary(3);
    }
    g_IsClip = 1;
    SDL_SetClipRect(g_screen, nullptr);
    BltOffset(0, 0);
  }
}

const int kRowCodes[] = {SPR_SKY, SPR_BG_FAR, SPR_BG_NEAR, SPR_FADE_TILE0};

// One random drawing of any kind the play frame uses, with the display
// offset, clip rectangles, culling and the mosaic switched now and then.
void RandomDrawing(int round) {
  switch (Rnd(10)) {
    case 0: {
      const Rect r = RandomRect(SlotSurface(1)->w, SlotSurface(1)->h);
      BltRect(Rnd(2) ? 1 : 4, r.x, r.y, r.sx, r.sy, r.w, r.h);
      break;
    }
    case 1:
    case 2: {  // sprites: plain, tinted, faded, mirrored
      const int code = 1 + Rnd(CHARCODE_NUM - 1);
      const bool tint = Rnd(2) == 0;
      ObjSetEx(code, 0, Rnd(760) - 60, Rnd(480) - 60, 1.0f, 1.0f, 0, tint ? Rnd(256) : 255, 255,
               tint ? Rnd(256) : 255, Rnd(3) == 0 ? Rnd(256) : 255, 0.0f, Rnd(4), Rnd(2), -1, -1);
      break;
    }
    case 3:
      ObjSetRow(kRowCodes[Rnd(4)], -Rnd(40), 8 + Rnd(60), 1 + Rnd(40), Rnd(400) - 20);
      break;
    case 4: {
      int ys[640];
      for (int& y : ys) y = Rnd(8) == 0 ? COLUMN_SKIP : Rnd(420) - 30;
      BltColumns(Rnd(2) ? 3 : 1, Rnd(40) - 20, ys, Rnd(60), Rnd(60), 400 + Rnd(240), 1 + Rnd(360));
      break;
    }
    case 5:
      if (Rnd(16) == 0) ClearSecondary();
      break;
    case 6:
      BltOffset(Rnd(2) ? Rnd(21) - 10 : 0, Rnd(2) ? Rnd(21) - 10 : 0);
      break;
    case 7:
      if (Rnd(2)) {
        RandomClip(g_screen, 500, 300);
      } else {
        SDL_SetClipRect(g_screen, nullptr);
      }
      break;
    case 8:
      g_Mozaike = Rnd(3) == 0 ? 2 + Rnd(7) : 0;
      g_IsClip = Rnd(4) == 0 ? 0 : 1;
      break;
    case 9:
      if (round % 50 == 49) SwapToSecondary(3);  // and back again 50 drawings later
      if (round % 100 >= 90) {  // a part of the sheet repainted in the middle of a frame
        AboutToWrite(SlotSurface(1));
        SDL_Rect part = {static_cast<Sint16>(Rnd(1500)), static_cast<Sint16>(Rnd(1200)),
                         static_cast<Uint16>(100 + Rnd(500)), static_cast<Uint16>(100 + Rnd(500))};
        SDL_FillRect(SlotSurface(1), &part,
                     SDL_MapRGB(SlotSurface(1)->format, static_cast<Uint8>(Rnd(256)),
                                static_cast<Uint8>(Rnd(2) ? 255 : Rnd(256)),
                                static_cast<Uint8>(Rnd(2) ? 0 : Rnd(256))));
      }
      break;
  }
}

// Sprites and fills drawn over by later sprites, kept in the list, give the
// picture drawing at once gives. A red 40 x 30 sprite under a blue 42 x 32
// one placed to cover it with a pixel to spare, then moved: just covering
// it, or leaving a row or column of it, at even and odd places; the blue one
// with a hole, or clipped; a screen cleared and tiled all over, or but for a
// column or row.
TEST_F(FastDrawingTest, DrawingsDrawnOverAreAsDrawnAtOnce) {
  FillSlot(5, 256, 128, 200, 0, 0);
  AboutToWrite(SlotSurface(5));
  SDL_Rect blue = {128, 0, 128, 128}, hole = {128 + 17, 11, 3, 2};
  SDL_FillRect(SlotSurface(5), &blue, SDL_MapRGB(SlotSurface(5)->format, 0, 0, 200));
  SDL_FillRect(SlotSurface(5), &hole, SDL_MapRGB(SlotSurface(5)->format, 0, 255, 0));
  const int kSolid = 64, kHoled = 0;  // rows of the blue part
  struct Case {
    int x, y, dx, dy, blue_y;
    bool clipped, tiled;
  };
  const Case cases[] = {
      {101, 51, 0, 0, kSolid, false, false},  {100, 50, 0, 0, kSolid, false, false},
      {101, 51, 1, 1, kSolid, false, false},  {100, 50, -1, -1, kSolid, false, false},
      {101, 51, 2, 0, kSolid, false, false},  {100, 50, 2, 0, kSolid, false, false},
      {101, 51, -2, 0, kSolid, false, false}, {100, 50, -2, 0, kSolid, false, false},
      {101, 51, 0, 2, kSolid, false, false},  {100, 50, 0, 2, kSolid, false, false},
      {101, 51, 0, -2, kSolid, false, false}, {100, 50, 0, -2, kSolid, false, false},
      {101, 51, 0, 0, kHoled, false, false},  {100, 50, 0, 0, kHoled, false, false},
      {101, 51, 0, 0, kSolid, true, false},   {100, 50, 0, 0, kSolid, true, false},
      {0, 0, 0, 0, kSolid, false, true},      {0, 0, 1, 0, kSolid, false, true},
      {0, 0, 0, 1, kSolid, false, true},      {0, 0, -1, 0, kSolid, false, true},
  };
  for (const Case& c : cases) {
    std::vector<Uint8> at_once;
    for (int banded = 0; banded < 2; ++banded) {
      SDL_SetClipRect(g_screen, nullptr);
      SDL_FillRect(g_screen, nullptr, 0);
      if (banded) BeginBandedDraw();
      if (c.tiled) {
        ClearSecondary();
        for (int ty = 0; ty < 360; ty += 30)
          for (int tx = 0; tx < 640; tx += 40) {
            const bool off = tx == 320 && ty == 180;
            BltRect(5, tx + (off ? c.dx : 0), ty + (off ? c.dy : 0), 128, c.blue_y, 40, 30);
          }
      } else {
        BltRect(5, c.x, c.y, 0, 0, 40, 30);
        if (c.clipped) {  // the blue one's second column kept back
          SDL_Rect keep = {static_cast<Sint16>(c.x + 1), 0, 600, 360};
          SDL_SetClipRect(g_screen, &keep);
        }
        BltRect(5, c.x - 1 + c.dx, c.y - 1 + c.dy, 128, c.blue_y, 42, 32);
      }
      if (banded) EndBandedDraw();
      if (!banded)
        at_once = Pixels(g_screen);
      else
        EXPECT_TRUE(Pixels(g_screen) == at_once)
            << "at " << c.x << "," << c.y << " moved " << c.dx << "," << c.dy
            << (c.blue_y == kHoled ? " holed" : "") << (c.clipped ? " clipped" : "")
            << (c.tiled ? " tiled" : "");
    }
  }
  SDL_SetClipRect(g_screen, nullptr);
}

// Drawing kept and then drawn band by band gives the picture drawing at once
// gives, on the screen and on a slot drawn into in between, with a sheet
// repainted in the middle of a frame, at 32 bits (the game's own loops) and
// 16 bits (SDL's blits and the scalar blend).
TEST_F(FastDrawingTest, BandedDrawingIsDrawingAtOnce) {
  for (int bpp : {32, 16}) {
    SetTestVideoMode(640, 360, bpp);
    std::vector<Uint8> at_once[2];
    for (int banded = 0; banded < 2; ++banded) {
      g_seed = 5;
      NoiseSheet();
      CreateSurface(3, 700, 400);
      FillNoise(SlotSurface(3));
      CreateSurface(4, 300, 200);
      FillNoise(SlotSurface(4));
      FillNoise(g_screen);
      SDL_Surface* screen = g_screen;
      SDL_SetClipRect(SlotSurface(3), nullptr);
      BltOffset(0, 0);
      g_Mozaike = 0;
      g_IsClip = 1;
      g_seed = 99;
      for (int frame = 0; frame < 6; ++frame) {
        if (banded) BeginBandedDraw();
        for (int round = 0; round < 500; ++round) RandomDrawing(round);
        if (banded) EndBandedDraw();
        if (g_screen != screen) SwapToSecondary(3);
        SDL_SetClipRect(g_screen, nullptr);
      }
      BltOffset(0, 0);
      g_Mozaike = 0;
      g_IsClip = 1;
      if (!banded) {
        at_once[0] = Pixels(screen);
        at_once[1] = Pixels(SlotSurface(3));
      } else {
        EXPECT_TRUE(Pixels(screen) == at_once[0]) << "bpp " << bpp;
        EXPECT_TRUE(Pixels(SlotSurface(3)) == at_once[1]) << "bpp " << bpp;
      }
    }
  }
}

// A slot repainted in the middle of a frame: copies drawn from it before
// the change show the old picture, copies drawn after it the new one, kept
// in the list or drawn at once, narrow or wide.
TEST_F(FastDrawingTest, SlotRepaintedMidFrameDrawsAsAtOnce) {
  for (int w : {16, 1, 200}) {
    for (int banded = 0; banded < 2; ++banded) {
      SCOPED_TRACE(testing::Message() << "width " << w << (banded ? " banded" : " at once"));
      ClearSecondary();
      FillSlot(5, 256, 64, 255, 0, 0);
      if (banded) BeginBandedDraw();
      BltRect(5, 10, 10, 0, 0, w, 20);
      AboutToWrite(SlotSurface(5));
      SDL_FillRect(SlotSurface(5), nullptr, SDL_MapRGB(SlotSurface(5)->format, 0, 0, 255));
      BltRect(5, 10, 100, 0, 0, w, 20);
      rgb_blend(SlotSurface(5), g_screen, 10, 200, 0, 0, w, 20, 1.0f, 1.0f, 1.0f, 1.0f);
      if (banded) EndBandedDraw();
      ExpectRGB(g_screen, 10 + w - 1, 29, 255, 0, 0);
      ExpectRGB(g_screen, 10 + w - 1, 119, 0, 0, 255);
      ExpectRGB(g_screen, 10 + w - 1, 219, 0, 0, 255);
      EXPECT_EQ(Drawn(g_screen).n, 3 * w * 20);
    }
  }
}

// A sheet emptied and filled anew in the middle of a frame, as the reset of
// the service layer at start-up does, while a sprite cut from it is kept in
// the list: the sprite drawn before shows the old picture, the one drawn
// after it the new one, as when each is drawn at once.
TEST_F(FastDrawingTest, SheetReplacedMidFrameDrawsAsAtOnce) {
  const CharCode& c = g_CharCodeData[SPR_ENESHOT];
  const int x = 100 - c.ofs_x1 - c.ofs_x2, y = 100 + c.ofs_y1 + c.ofs_y2;  // centred on (100, 100)
  for (int banded = 0; banded < 2; ++banded) {
    SCOPED_TRACE(banded ? "banded" : "at once");
    FillSlot(c.sheet, 2048, 1800, 255, 0, 0);
    ClearSecondary();
    if (banded) BeginBandedDraw();
    ObjSetEx(SPR_ENESHOT, 0, x, y, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1);
    FunctionInit();
    FillSlot(c.sheet, 2048, 1800, 0, 0, 255);
    ObjSetEx(SPR_ENESHOT, 0, x + 200, y, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1);
    if (banded) EndBandedDraw();
    ExpectRGB(g_screen, 100, 100, 255, 0, 0);
    ExpectRGB(g_screen, 300, 100, 0, 0, 255);
  }
}

// Every kernel, run for a band of rows, writes only those rows (the rows
// above and below stay as they were), and run band after band it draws
// what it draws at once: copies plain, keyed and mirrored, sprites and rows
// of them by their runs, columns, fills, blends plain, translucent and mirrored, mosaics, at
// 32 bits and through the 16-bit fallbacks.
TEST_F(FastDrawingTest, KernelsWriteOnlyTheirRows) {
  for (int bpp : {32, 16}) {
    SetTestVideoMode(640, 360, bpp);
    g_seed = 3;
    NoiseSheet();
    CreateSurface(4, 300, 200);  // without a colour key
    FillNoise(SlotSurface(4));
    FillNoise(g_screen);
    SDL_Surface* t = g_screen;
    const int row_bytes = t->w * t->format->BytesPerPixel;
    static ColumnRows cols[640];
    for (int round = 0; round < 400; ++round) {
      SCOPED_TRACE(round);
      DrawCmd c = {};
      const int kind = Rnd(7);
      const Rect r = RandomRect(700, 500);
      c.src = SlotSurface(Rnd(3) == 0 ? 4 : 1);
      c.sx = r.sx;
      c.sy = r.sy;
      c.w = r.w;
      c.h = r.h;
      bool surface_box = false;
      switch (kind) {
        case 0:
          c.kind = DRAW_COPY;
          c.flip = static_cast<uint8_t>(Rnd(4));
          break;
        case 1: {
          const int code = 1 + Rnd(CHARCODE_NUM - 1);
          c.runs = SpriteRunsOf(code, SlotSurface(g_CharCodeData[code].sheet));
          if (!c.runs) continue;  // no runs at 16 bits
          c.kind = DRAW_RUNS;
          c.src = SlotSurface(1);
          c.sx = g_CharCodeData[code].src_x;
          c.sy = g_CharCodeData[code].src_y;
          c.copies = Rnd(2) ? 1 : 2 + Rnd(20);  // a row of copies, overlapping or apart
          c.step = 1 + Rnd(60);
          c.w = (c.copies - 1) * c.step + c.runs->w;
          c.h = c.runs->h;
          break;
        }
        case 2: {
          if (bpp != 32) continue;  // columns of the 32-bit kind only
          c.kind = DRAW_COLUMNS;
          c.src = SlotSurface(1);
          c.cols = cols;
          c.w = 640;
          c.h = 360;
          const int h = 1 + Rnd(300);
          for (int i = 0; i < 640; ++i) {
            const int top = Rnd(360), end = top + h < 360 ? top + h : 360;
            cols[i] = {top, end, static_cast<long long>(Rnd(400) - top) * c.src->pitch + 4 * i};
          }
          c.dx = 0;
          c.dy = 0;
          c.i0 = Rnd(100);
          c.i1 = 540 + Rnd(100);
          c.j0 = 0;
          c.j1 = 360;
          break;
        }
        case 3:
          c.kind = DRAW_FILL;
          c.src = nullptr;
          c.colour = static_cast<Uint32>(Rnd(1 << 16));
          break;
        case 4:
        case 5:
          c.kind = DRAW_BLEND;
          c.flip = static_cast<uint8_t>(Rnd(4));
          c.fr = static_cast<float>(Rnd(256)) / 255;
          c.fg = static_cast<float>(Rnd(256)) / 255;
          c.fb = static_cast<float>(Rnd(256)) / 255;
          c.fa = static_cast<float>(kind == 4 ? 255 : Rnd(256)) / 255;
          surface_box = true;
          break;
        case 6:
          c.kind = DRAW_MOSAIC;
          c.cell = 2 + Rnd(20);
          surface_box = true;
          break;
      }
      if (kind != 2) {
        const SDL_Rect& clip = t->clip_rect;
        const bool drawn =
            surface_box ? ClipCmd(&c, r.x, r.y, 0, 0, t->w, t->h)
                        : ClipCmd(&c, r.x, r.y, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h);
        if (!drawn) continue;
      }
      const std::vector<Uint8> before = Pixels(t);
      const int y0 = Rnd(360), y1 = y0 + 1 + Rnd(80) < 360 ? y0 + 1 + Rnd(80) : 360;
      RunCmd(c, t, y0, y1);
      const std::vector<Uint8> band = Pixels(t);
      for (int y = 0; y < 360; ++y) {
        if (y >= y0 && y < y1) continue;
        ASSERT_EQ(memcmp(&band[y * row_bytes], &before[y * row_bytes], row_bytes), 0)
            << "kind " << kind << " wrote row " << y << " outside " << y0 << ".." << y1;
      }
      RunCmd(c, t, 0, y0);
      RunCmd(c, t, y1, 360);
      const std::vector<Uint8> banded = Pixels(t);
      SetPixels(t, before);
      RunCmd(c, t, 0, 360);
      ASSERT_TRUE(Pixels(t) == banded) << "kind " << kind;
    }
  }
}

// A frame drawn by the same list as the frame before, onto the picture that
// list left, is not drawn again (a pixel changed behind the game's back
// stays, which only a skipped drawing leaves); any other frame is drawn,
// and every picture is the one drawing each frame in full gives: with a
// slot repainted between the frames, with no fill covering the picture
// first (a translucent blend would build up), and with columns, whose
// heights are rewritten every frame in the same records.
TEST_F(FastDrawingTest, AFrameDrawnAgainOverItsOwnPictureIsSkippedOnlyThen) {
  enum Between { NOTHING, SLOT_REPAINTED, UNCOVERED, COLUMNS_MOVED };
  struct Case {
    Between between;
    bool skipped;
  };
  const Case cases[] = {
      {NOTHING, true}, {SLOT_REPAINTED, false}, {UNCOVERED, false}, {COLUMNS_MOVED, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << c.between);
    std::vector<Uint8> pictures[2];
    for (int reference = 0; reference < 2; ++reference) {
      g_seed = 3;
      FillSlot(5, 256, 128, 200, 40, 0);
      CreateSurface(6, 64, 128);  // in the window's format: columns as one command
      FillNoise(SlotSurface(6));
      FillNoise(g_screen);
      AboutToWrite(g_screen);
      for (int frame = 0; frame < 2; ++frame) {
        if (reference) NotePixelsChanged();  // drawn in full every frame
        BeginBandedDraw();
        if (c.between != UNCOVERED) ClearSecondary();
        BltRect(5, 100, 50, 0, 0, 200, 100);
        rgb_blend(SlotSurface(5), g_screen, 150, 80, 0, 0, 200, 100, 0.5f, 1.0f, 1.0f, 0.5f);
        if (c.between == COLUMNS_MOVED) {
          int drops[64];
          for (int i = 0; i < 64; ++i) drops[i] = frame == 0 ? i : 63 - i;  // one span, moved
          BltColumns(6, 400, drops, 0, 0, 64, 100);
        }
        EndBandedDraw();
        if (frame == 0 && c.between == SLOT_REPAINTED) {
          AboutToWrite(SlotSurface(5));
          SDL_FillRect(SlotSurface(5), nullptr, SDL_MapRGB(SlotSurface(5)->format, 0, 90, 250));
        }
        // Behind the game's back, untold: only a skipped drawing keeps it.
        if (frame == 0) ExpectRGB(g_screen, 120, 60, 200, 40, 0);
        if (frame == 0 && !reference) {
          SDL_Rect dot = {120, 60, 1, 1};
          SDL_FillRect(g_screen, &dot, SDL_MapRGB(g_screen->format, 1, 2, 3));
        }
      }
      pictures[reference] = Pixels(g_screen);
    }
    if (c.skipped) {
      ExpectRGB(g_screen, 120, 60, 200, 40, 0);  // the reference, drawn in full
      SDL_Surface* s = g_screen;
      SetPixels(s, pictures[0]);
      ExpectRGB(s, 120, 60, 1, 2, 3);
      const Uint32 drawn = SDL_MapRGB(s->format, 200, 40, 0);
      std::vector<Uint8> mended = pictures[0];
      std::memcpy(&mended[60 * s->pitch + 120 * 4], &drawn, 4);
      EXPECT_TRUE(mended == pictures[1]);
    } else {
      EXPECT_TRUE(pictures[0] == pictures[1]);
    }
  }
}

// A fill under pictures that hide whole rows of it is not drawn there, and
// the picture is still the one drawing each at once gives: under sprite
// rows side by side without a gap (the play field's sky), under a copy of a
// picture without colour key; drawn where a sprite or a keyed copy leaves a
// pixel out, where the picture over it is narrower than the fill, and under
// a translucent blend between the two.
TEST_F(FastDrawingTest, AFillIsLeftOutOnlyWhereSomethingHidesIt) {
  const CharCode& sky = g_CharCodeData[SPR_SKY];
  enum Over { SKY, SKY_HOLED, OPAQUE_COPY, KEYED_COPY, NARROW_COPY, BLEND_BETWEEN };
  struct Case {
    Over over;
    int fill_x, fill_y;  // a pixel where the fill must show, or -1
  };
  const Case cases[] = {{SKY, -1, -1},         {SKY_HOLED, -1, -1},     {OPAQUE_COPY, -1, -1},
                        {KEYED_COPY, 17, 162}, {NARROW_COPY, 630, 160}, {BLEND_BETWEEN, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << c.over);
    std::vector<Uint8> at_once;
    for (int banded = 0; banded < 2; ++banded) {
      g_seed = 11;
      FillSlot(sky.sheet, 2048, 1800, 40, 60, 200);
      if (c.over == SKY_HOLED) {  // one pixel left out in the tile of the second row
        SDL_Surface* s = SlotSurface(sky.sheet);
        AboutToWrite(s);
        SDL_Rect dot = {static_cast<Sint16>(sky.src_x + 5), static_cast<Sint16>(sky.src_y + 7), 1,
                        1};
        SDL_FillRect(s, &dot, SDL_MapRGB(s->format, 0, 255, 0));
      }
      CreateSurface(6, 640, 100);  // no colour key
      FillNoise(SlotSurface(6));
      FillSlot(5, 640, 100, 220, 30, 30);
      SDL_Rect hole = {17, 2, 1, 1};
      SDL_FillRect(SlotSurface(5), &hole, SDL_MapRGB(SlotSurface(5)->format, 0, 255, 0));
      FillNoise(g_screen);
      AboutToWrite(g_screen);
      if (banded) BeginBandedDraw();
      ClearSecondary();
      switch (c.over) {
        case SKY:
        case SKY_HOLED:
          for (int row = 0; row < 8; ++row) ObjSetRow(SPR_SKY, 0, 32, 21, row * 32);
          break;
        case OPAQUE_COPY:
          BltRect(6, 0, 150, 0, 0, 640, 100);
          break;
        case KEYED_COPY:
          BltRect(5, 0, 160, 0, 0, 640, 100);
          break;
        case NARROW_COPY:
          BltRect(6, 0, 150, 0, 0, 620, 100);
          break;
        case BLEND_BETWEEN:
          rgb_blend(SlotSurface(6), g_screen, 0, 100, 0, 0, 640, 100, 1.0f, 0.5f, 1.0f, 0.5f);
          BltRect(6, 0, 120, 0, 0, 640, 100);
          rgb_blend(SlotSurface(5), g_screen, 0, 140, 0, 0, 640, 100, 1.0f, 1.0f, 0.5f, 0.5f);
          break;
      }
      if (banded) EndBandedDraw();
      if (c.fill_x >= 0) ExpectRGB(g_screen, c.fill_x, c.fill_y, 0, 0, 0);
      if (c.over == SKY_HOLED) {  // the fill shows through each whole tile's hole
        int black = 0;
        for (int y = 0; y < 256; ++y)
          for (int x = 0; x < 640; ++x) black += SDL_wheel_GetPixel(g_screen, x, y) == 0;
        EXPECT_GE(black, 8 * 19);
      }
      if (!banded)
        at_once = Pixels(g_screen);
      else
        EXPECT_TRUE(Pixels(g_screen) == at_once);
    }
  }
}
