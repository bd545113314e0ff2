// The sprite table, sprite anchors and culling, mirroring, the tint-and-opacity
// blend, the mosaic, and raw pixel access.
#include <gtest/gtest.h>

#include <climits>

#include "platform/charcode.h"
#include "platform/function.h"
#include "support/platform_video.h"

namespace {

struct RGB {
  int r, g, b;
  bool operator==(const RGB& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const RGB& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

RGB At(SDL_Surface* s, int x, int y) {
  RGB c;
  ReadRGB(s, x, y, &c.r, &c.g, &c.b);
  return c;
}

// The blend rule in single precision, as the game states it.
int BlendRef(float f, float fa, int c1, int c2) {
  float v = fa < 1 ? fa * f * c1 + (1 - fa) * c2 : f * c1;
  int t = static_cast<int>(v);
  return t > 255 ? 255 : t;
}

// A tiny deterministic sequence for test patterns.
unsigned Next(unsigned* s) {
  *s = *s * 1664525u + 1013904223u;
  return *s >> 8;
}

void Sprite(int code, int x, int y, int r = 255, int g = 255, int b = 255, int alpha = 255,
            int flip = 0, int corner = 0, float zoom = 1.0f, float angle = 0.0f, int dw = -1,
            int dh = -1) {
  ObjSetEx(code, 0, x, y, zoom, zoom, 0, r, g, b, alpha, angle, flip, corner, dw, dh);
}

}  // namespace

TEST(SpriteTable, ShapeOfTheTable) {
  ASSERT_EQ(g_CCodeCount, 154);
  for (int i = 0; i < CHARCODE_NUM; ++i) {
    const CharCode& c = g_CharCodeData[i];
    EXPECT_EQ(c.code, i);
    EXPECT_EQ(c.part, 0);
    EXPECT_EQ(c.ofs_x1, 0);
    EXPECT_EQ(c.ofs_y1, 0);
    if (i == 0) continue;
    EXPECT_EQ(c.sheet, (i >= 130 && i <= 139) ? 2 : 1) << i;
    EXPECT_GT(c.width, 0) << i;
    EXPECT_GT(c.height, 0) << i;
  }
  const CharCode& zero = g_CharCodeData[0];
  EXPECT_EQ(
      zero.sheet | zero.src_x | zero.src_y | zero.width | zero.height | zero.ofs_x2 | zero.ofs_y2,
      0);
  // Records a reader can check by eye: the font grid, a full-screen picture,
  // the title logo's anchor, and the frame corners pointing inwards.
  const CharCode& font = g_CharCodeData[SPR_FONT];
  EXPECT_EQ(font.src_x, 432);
  EXPECT_EQ(font.src_y, 364);
  EXPECT_EQ(font.width, 512);
  EXPECT_EQ(g_CharCodeData[22].width, 640);
  EXPECT_EQ(g_CharCodeData[22].height, 360);
  EXPECT_EQ(g_CharCodeData[23].ofs_x2, 120);
  EXPECT_EQ(g_CharCodeData[23].ofs_y2, -13);
  const int corners[4][3] = {{149, 7, -7}, {150, -7, -7}, {151, -7, 7}, {152, 7, 7}};
  for (const auto& c : corners) {
    EXPECT_EQ(g_CharCodeData[c[0]].ofs_x2, c[1]);
    EXPECT_EQ(g_CharCodeData[c[0]].ofs_y2, c[2]);
  }
}

class SpriteTest : public VideoTest {
 protected:
  // Both sheets as one flat colour, big enough for every record.
  void FillSheets() {
    FillSlot(SLOT_SHEET_MAIN, 2048, 1800, 200, 100, 50);
    FillSlot(SLOT_SHEET_BG, 2048, 1500, 200, 100, 50);
  }
};

struct AnchorCase {
  const char* name;
  int code, x, y, flip, corner, dw, dh;
  int l, t, r, b;  // expected box of the drawn picture
};

TEST_F(SpriteTest, AnchorsCornersAndSizeOverrides) {
  FillSheets();
  const AnchorCase cases[] = {
      {"centred on the moved anchor", 23, 320, 180, 0, 0, -1, -1, 265, 112, 614, 273},
      {"corner at the moved anchor", 23, 320, 180, 0, 1, -1, -1, 440, 193, 639, 354},
      {"mirrored: x offset changes sign", 23, 320, 180, 1, 0, -1, -1, 25, 112, 374, 273},
      {"upside down: y offset changes sign", 23, 320, 180, 2, 0, -1, -1, 265, 86, 614, 247},
      {"plain record, odd anchor", 37, 100, 100, 0, 0, -1, -1, 93, 93, 106, 106},
      {"size override keeps the top-left", 37, 100, 100, 0, 1, 5, 3, 100, 100, 104, 102},
      {"size override is centred", 37, 100, 100, 0, 0, 6, 4, 97, 98, 102, 101},
      {"frame corner offset inwards", 149, 100, 100, 0, 0, -1, -1, 98, 98, 115, 115},
      {"background sheet", 134, 320, 180, 0, 0, -1, -1, 0, 0, 639, 359},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearSecondary();
    Sprite(c.code, c.x, c.y, 255, 255, 255, 255, c.flip, c.corner, 1.0f, 0.0f, c.dw, c.dh);
    Box box = Drawn(g_screen);
    EXPECT_EQ(box.l, c.l);
    EXPECT_EQ(box.t, c.t);
    EXPECT_EQ(box.r, c.r);
    EXPECT_EQ(box.b, c.b);
    EXPECT_EQ(box.n, (box.r - box.l + 1) * (box.b - box.t + 1));
  }
}

TEST_F(SpriteTest, NothingForSpriteZeroOutsideTheTableOrAnEmptySheet) {
  FillSheets();
  Sprite(0, 320, 180);
  Sprite(-1, 320, 180);
  Sprite(154, 320, 180);
  Sprite(INT_MIN, 320, 180);
  EXPECT_EQ(Drawn(g_screen).n, 0);
  ReleaseBitmap(SLOT_SHEET_MAIN);
  Sprite(37, 320, 180);
  Sprite(37, 320, 180, 255, 0, 0, 100);
  EXPECT_EQ(Drawn(g_screen).n, 0);
}

struct CullCase {
  const char* name;
  int code, x, y, corner, clip;
  float zoom, angle;
  bool drawn;
  int probe_x, probe_y;  // a screen pixel the picture covers when drawn
};

TEST_F(SpriteTest, CullingAtTheScreenEdges) {
  FillSheets();
  // Sprite 37 is 14 x 14 (box half 7); drawn by its corner, its box can end
  // left of the screen while the picture still reaches it. Sprite 22 is
  // 640 x 360; at zoom 0 its box shrinks to the anchor point.
  const CullCase cases[] = {
      {"box right edge at 0 is drawn", 37, -7, 100, 1, 1, 1.0f, 0.0f, true, 0, 100},
      {"box right edge at -1 is skipped", 37, -8, 100, 1, 1, 1.0f, 0.0f, false, 0, 100},
      {"box bottom edge at 0 is drawn", 37, 100, -7, 1, 1, 1.0f, 0.0f, true, 100, 0},
      {"box bottom edge at -1 is skipped", 37, 100, -8, 1, 1, 1.0f, 0.0f, false, 100, 0},
      {"culling off draws anyway", 37, -8, 100, 1, 0, 1.0f, 0.0f, true, 0, 100},
      {"culling only while exactly 1", 37, -8, 100, 1, 2, 1.0f, 0.0f, true, 0, 100},
      {"left edge at 640 is drawn", 22, 640, 180, 0, 1, 0.0f, 0.0f, true, 639, 180},
      {"left edge at 641 is skipped", 22, 641, 180, 0, 1, 0.0f, 0.0f, false, 639, 180},
      {"top edge at 360 is drawn", 22, 320, 360, 0, 1, 0.0f, 0.0f, true, 320, 359},
      {"top edge at 361 is skipped", 22, 320, 361, 0, 1, 0.0f, 0.0f, false, 320, 359},
      {"unrotated box at 700 is skipped", 22, 700, 180, 0, 1, 0.0f, 0.0f, false, 500, 180},
      {"rotated box at 700 is drawn", 22, 700, 180, 0, 1, 0.0f, 1.0f, true, 500, 180},
      {"rotated box at 741 is skipped", 22, 741, 180, 0, 1, 0.0f, 1.0f, false, 500, 180},
      {"rotated box at -100 is drawn", 22, -100, 180, 0, 1, 0.0f, 1.0f, true, 100, 180},
      {"rotated box at -101 is skipped", 22, -101, 180, 0, 1, 0.0f, 1.0f, false, 100, 180},
      {"zoom sizes the box", 37, -4, 100, 1, 1, 0.5f, 0.0f, false, 0, 100},
  };
  for (const CullCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearSecondary();
    SetObjSetClip(c.clip);
    Sprite(c.code, c.x, c.y, 255, 255, 255, 255, 0, c.corner, c.zoom, c.angle);
    RGB got = At(g_screen, c.probe_x, c.probe_y);
    EXPECT_EQ(got, c.drawn ? (RGB{200, 100, 50}) : (RGB{0, 0, 0}));
  }
}

TEST_F(SpriteTest, OffsetAppliesOnceOnEveryPath) {
  FillSlot(7, 10, 10, 200, 100, 50);
  struct Path {
    const char* name;
    int r, g, b, alpha, mosaic;
  } paths[] = {
      {"plain", 255, 255, 255, 255, 0},
      {"blend", 255, 255, 254, 255, 0},
      {"translucent", 255, 255, 255, 128, 0},
      {"mosaic", 255, 255, 255, 255, 4},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    ClearSecondary();
    SetMozaiku(p.mosaic);
    BltOffset(5, -2);
    BltFunction(7, 20, 30, 0, 0, 10, 10, 1.0f, 1.0f, 0, p.r, p.g, p.b, p.alpha, 0.0f, 0, 0);
    BltOffset(0, 0);
    SetMozaiku(0);
    Box box = Drawn(g_screen);
    EXPECT_EQ(box.n, 100);
    EXPECT_EQ(box.l, 25);
    EXPECT_EQ(box.t, 28);
    EXPECT_EQ(box.r, 34);
    EXPECT_EQ(box.b, 37);
  }
  // The centred form truncates half sizes toward zero.
  ClearSecondary();
  BltFunctionEx(7, 20, 30, 0, 0, 9, 7, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0);
  Box box = Drawn(g_screen);
  EXPECT_EQ(box.l, 16);
  EXPECT_EQ(box.t, 27);
}

TEST_F(SpriteTest, FlipsMirrorOnPlainAndBlendPaths) {
  // A 4 x 3 picture, each pixel its own colour (blue 0, so the blend with
  // tint (255, 255, 254) reproduces it exactly), one pixel transparent green.
  FillSlot(8, 4, 3, 0, 0, 0);
  auto colour = [](int i, int j) { return RGB{10 + 50 * i, 20 + 60 * j, 0}; };
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i) PutRGB(SlotSurface(8), i, j, colour(i, j).r, colour(i, j).g, 0);
  PutRGB(SlotSurface(8), 3, 0, 0, 255, 0);
  for (int blue : {255, 254}) {
    for (int flip = 0; flip < 4; ++flip) {
      SCOPED_TRACE(testing::Message() << "blue tint " << blue << ", flip " << flip);
      ClearSecondary();
      BltFunction(8, 50, 60, 0, 0, 4, 3, 1.0f, 1.0f, 0, 255, 255, blue, 255, 0.0f, 0, flip);
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
          int si = (flip & 1) ? 3 - i : i;
          int sj = (flip & 2) ? 2 - j : j;
          RGB want = (si == 3 && sj == 0) ? RGB{0, 0, 0} : colour(si, sj);
          EXPECT_EQ(At(g_screen, 50 + i, 60 + j), want) << i << "," << j;
        }
    }
  }
}

TEST_F(SpriteTest, BlendFormulaEdgeValues) {
  FillSlot(9, 1, 1, 200, 100, 50);
  struct Case {
    const char* name;
    int r, g, b, alpha;
    RGB under, want;
  } cases[] = {
      {"alpha 0 leaves the background", 255, 255, 255, 0, {0, 0, 0}, {0, 0, 0}},
      {"opaque tint keeps channels", 255, 128, 0, 255, {9, 9, 9}, {200, 50, 0}},
      {"one step off white blends", 255, 255, 254, 255, {0, 0, 0}, {200, 100, 49}},
      {"alpha above 255 is opaque", 255, 255, 254, 300, {0, 0, 0}, {200, 100, 49}},
      {"negative alpha clamps at 255", 255, 255, 255, -255, {250, 250, 250}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutRGB(g_screen, 3, 3, c.under.r, c.under.g, c.under.b);
    BltFunction(9, 3, 3, 0, 0, 1, 1, 1.0f, 1.0f, 0, c.r, c.g, c.b, c.alpha, 0.0f, 0, 0);
    EXPECT_EQ(At(g_screen, 3, 3), c.want);
  }
  // Half opacity: about half of each.
  PutRGB(g_screen, 3, 3, 100, 100, 100);
  BltFunction(9, 3, 3, 0, 0, 1, 1, 1.0f, 1.0f, 0, 255, 255, 255, 128, 0.0f, 0, 0);
  float fa = 128.0f / 255;
  EXPECT_EQ(At(g_screen, 3, 3),
            (RGB{BlendRef(1, fa, 200, 100), BlendRef(1, fa, 100, 100), BlendRef(1, fa, 50, 100)}));
  EXPECT_EQ(At(g_screen, 3, 3), (RGB{150, 100, 74}));
}

TEST_F(SpriteTest, BlendMatchesTheFormulaPixelForPixel) {
  const int W = 47, H = 40;  // an odd width leaves a tail after groups of four
  FillSlot(10, W, H, 0, 0, 0);
  unsigned seed = 12345;
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      if (Next(&seed) % 9 == 0)
        PutRGB(SlotSurface(10), i, j, 0, 255, 0);
      else
        PutRGB(SlotSurface(10), i, j, Next(&seed) & 255, Next(&seed) & 255, Next(&seed) & 255);
    }
  const int tints[][4] = {{255, 255, 255, 128}, {255, 128, 0, 255},  {17, 200, 99, 1},
                          {254, 254, 254, 254}, {255, 255, 255, 77}, {90, 255, 3, 200}};
  for (const auto& t : tints) {
    SCOPED_TRACE(testing::Message() << t[0] << "," << t[1] << "," << t[2] << " a" << t[3]);
    RGB before[H][W];
    for (int j = 0; j < H; ++j)
      for (int i = 0; i < W; ++i) {
        PutRGB(g_screen, 30 + i, 40 + j, Next(&seed) & 255, Next(&seed) & 255, Next(&seed) & 255);
        before[j][i] = At(g_screen, 30 + i, 40 + j);
      }
    BltFunction(10, 30, 40, 0, 0, W, H, 1.0f, 1.0f, 0, t[0], t[1], t[2], t[3], 0.0f, 0, 0);
    float fr = t[0] / 255.0f, fg = t[1] / 255.0f, fb = t[2] / 255.0f, fa = t[3] / 255.0f;
    int bad = 0;
    for (int j = 0; j < H; ++j)
      for (int i = 0; i < W; ++i) {
        RGB s = At(SlotSurface(10), i, j), d = before[j][i];
        RGB want = (s == RGB{0, 255, 0})
                       ? d
                       : RGB{BlendRef(fr, fa, s.r, d.r), BlendRef(fg, fa, s.g, d.g),
                             BlendRef(fb, fa, s.b, d.b)};
        if (!(At(g_screen, 30 + i, 40 + j) == want) && bad++ < 3)
          ADD_FAILURE() << "pixel " << i << "," << j << " got " << At(g_screen, 30 + i, 40 + j)
                        << " want " << want;
      }
    EXPECT_EQ(bad, 0);
  }
}

TEST_F(SpriteTest, BlendClipsToBothSurfaces) {
  FillSlot(11, 8, 8, 255, 255, 255);
  // Source rectangle running off the source, destination off the screen.
  rgb_blend(SlotSurface(11), g_screen, -3, 356, 4, -2, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f);
  Box box = Drawn(g_screen);
  // Columns i with 4+i < 8 and -3+i >= 0: i = 3; rows j with -2+j >= 0 and 356+j < 360: 2, 3.
  EXPECT_EQ(box.n, 2);
  EXPECT_EQ(box.l, 0);
  EXPECT_EQ(box.t, 358);
  EXPECT_EQ(box.b, 359);
}

TEST_F(SpriteTest, MosaicPaintsBlocksFromTheirCorners) {
  FillSlot(12, 16, 16, 0, 0, 0);
  auto colour = [](int i, int j) { return RGB{i * 16, j * 16, 100}; };
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) PutRGB(SlotSurface(12), i, j, colour(i, j).r, colour(i, j).g, 100);
  PutRGB(SlotSurface(12), 8, 4, 0, 255, 0);  // the sample point of block (2, 1)
  SetMozaiku(4);
  BltFunction(12, 100, 100, 0, 0, 16, 16, 1.0f, 1.0f, 0, 255, 0, 0, 10, 0.0f, 0, 1);
  SetMozaiku(0);
  const int sample[4] = {1, 4, 8, 12};
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      RGB want = (i / 4 == 2 && j / 4 == 1) ? RGB{0, 0, 0} : colour(sample[i / 4], sample[j / 4]);
      EXPECT_EQ(At(g_screen, 100 + i, 100 + j), want) << i << "," << j;
    }
}

TEST_F(SpriteTest, MosaicSamplesStayInsideTheSource) {
  FillSlot(13, 6, 5, 0, 0, 0);
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 6; ++i) PutRGB(SlotSurface(13), i, j, 40 * i + 1, 50 * j + 1, 7);
  // A one-pixel column at the last column and a one-pixel row at the last
  // row: the offset-1 sample falls back onto the surface's edge.
  BltMozaiku(SlotSurface(13), g_screen, 10, 10, 5, 0, 1, 5, 3);
  BltMozaiku(SlotSurface(13), g_screen, 20, 20, 0, 4, 6, 1, 3);
  BltMozaiku(SlotSurface(13), g_screen, 30, 30, 5, 4, 1, 1, 2);
  EXPECT_EQ(At(g_screen, 10, 10), (RGB{201, 51, 7}));   // (5, 1)
  EXPECT_EQ(At(g_screen, 10, 13), (RGB{201, 151, 7}));  // (5, 3)
  EXPECT_EQ(At(g_screen, 20, 20), (RGB{41, 201, 7}));   // (1, 4)
  EXPECT_EQ(At(g_screen, 23, 20), (RGB{121, 201, 7}));  // (3, 4)
  EXPECT_EQ(At(g_screen, 30, 30), (RGB{201, 201, 7}));  // (5, 4)
  // A source rectangle starting left of the surface samples its first column.
  ClearSecondary();
  BltMozaiku(SlotSurface(13), g_screen, 40, 40, -3, 0, 6, 5, 4);
  EXPECT_EQ(At(g_screen, 43, 40), (RGB{1, 51, 7}));    // block 0 wants x -2: clamped to 0
  EXPECT_EQ(At(g_screen, 44, 44), (RGB{41, 201, 7}));  // block 1 samples x 1, y 4
  EXPECT_EQ(At(g_screen, 42, 40), (RGB{0, 0, 0}));     // off the source: not drawn
}

TEST_F(SpriteTest, PixelAccessAndColourMapping) {
  ASSERT_EQ(g_screen->format->BytesPerPixel, 4);
  Uint32 red = SDL_wheel_MapRgba(255, 0, 0, 255);
  EXPECT_EQ(red, SDL_MapRGBA(g_screen->format, 255, 0, 0, 255));
  EXPECT_EQ(SDL_wheel_MapRgba(256 + 255, -256, 512, 255), red);  // modulo 256
  SDL_wheel_PutPixel(g_screen, 7, 8, red);
  EXPECT_EQ(SDL_wheel_GetPixel(g_screen, 7, 8), red);
  EXPECT_EQ(At(g_screen, 7, 8), (RGB{255, 0, 0}));
  SDL_wheel_PutPixel(g_screen, 65536 + 9, 65536 + 8, red);  // coordinates are 16-bit
  EXPECT_EQ(At(g_screen, 9, 8), (RGB{255, 0, 0}));
  SDL_Surface* s24 = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 24, 0xff0000, 0xff00, 0xff, 0);
  SDL_wheel_PutPixel(s24, 1, 2, 0x123456);
  EXPECT_EQ(SDL_wheel_GetPixel(s24, 1, 2), 0x123456u);
  EXPECT_EQ(static_cast<Uint8*>(s24->pixels)[2 * s24->pitch + 3], 0x56);  // lowest byte first
  SDL_FreeSurface(s24);
}

TEST_F(SpriteTest, SixteenBitDisplayBlendsExactly) {
  SDL_Surface* win = SetTestVideoMode(640, 360, 16);
  if (!win || win->format->BytesPerPixel != 2) GTEST_SKIP() << "no 16-bit mode";
  FillSlot(14, 16, 4, 0, 0, 0);
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 4; ++j) PutRGB(SlotSurface(14), i, j, 16 * i + 5, 255 - 12 * i, 60 * j + 3);
  PutRGB(SlotSurface(14), 2, 2, 0, 255, 0);
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 4; ++j) PutRGB(win, 10 + i, 10 + j, 200 - 9 * i, 13 * i, 100);
  RGB src[4][16], under[4][16];
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 4; ++j) {
      src[j][i] = At(SlotSurface(14), i, j);
      under[j][i] = At(win, 10 + i, 10 + j);
    }
  BltFunction(14, 10, 10, 0, 0, 16, 4, 1.0f, 1.0f, 0, 255, 200, 100, 150, 0.0f, 0, 0);
  float fr = 1.0f, fg = 200 / 255.0f, fb = 100 / 255.0f, fa = 150 / 255.0f;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 4; ++j) {
      RGB s = src[j][i], d = under[j][i];
      RGB want = d;
      if (!(s == RGB{0, 255, 0})) {
        Uint32 v = SDL_MapRGB(win->format, BlendRef(fr, fa, s.r, d.r), BlendRef(fg, fa, s.g, d.g),
                              BlendRef(fb, fa, s.b, d.b));
        Uint8 r, g, b;
        SDL_GetRGB(v, win->format, &r, &g, &b);
        want = RGB{r, g, b};
      }
      EXPECT_EQ(At(win, 10 + i, 10 + j), want) << i << "," << j;
    }
  // The mosaic copies raw 16-bit values and keeps green out.
  ClearSecondary();
  SetMozaiku(2);
  BltFunction(14, 0, 0, 0, 0, 4, 4, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0);
  SetMozaiku(0);
  EXPECT_EQ(At(win, 0, 0), src[1][1]);
  EXPECT_EQ(At(win, 3, 1), src[1][2]);
  EXPECT_EQ(At(win, 2, 2), (RGB{0, 0, 0}));  // sample (2, 2) is green
}

TEST_F(SpriteTest, EightBitDisplayDrawsPlainButNeverBlends) {
  SDL_Surface* win = SetTestVideoMode(640, 360, 8);
  if (!win || win->format->BytesPerPixel != 1) GTEST_SKIP() << "no 8-bit mode";
  FillSlot(15, 8, 8, 255, 255, 255);
  BltFunction(15, 10, 10, 0, 0, 8, 8, 1.0f, 1.0f, 0, 255, 255, 254, 255, 0.0f, 0, 0);
  BltFunction(15, 30, 10, 0, 0, 8, 8, 1.0f, 1.0f, 0, 255, 255, 255, 100, 0.0f, 0, 0);
  EXPECT_EQ(Drawn(win).n, 0);
  BltFunction(15, 10, 10, 0, 0, 8, 8, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0);
  EXPECT_EQ(Drawn(win).n, 64);
}
