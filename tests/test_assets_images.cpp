// The generated picture pack: sheet sizes, sprite rectangles, transparency,
// the font grid, the 8-bit palette, the icon and reproducible output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/charcode.h"
#include "platform/function.h"
#include "support/support.h"

namespace {

const std::string kRun = TESSAROON_RUN_DIR;

// A sheet read through SDL_LoadBMP, as the game reads it, kept as RGB bytes.
struct Sheet {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool Green(int x, int y) const {
    const unsigned char* p = &rgb[((size_t)y * w + x) * 3];
    return p[0] == 0 && p[1] == 255 && p[2] == 0;
  }
};

bool LoadSheet(const std::string& path, Sheet* out) {
  SDL_Surface* s = SDL_LoadBMP(path.c_str());
  if (!s) return false;
  out->w = s->w;
  out->h = s->h;
  out->rgb.resize((size_t)s->w * s->h * 3);
  SDL_LockSurface(s);
  const int bpp = s->format->BytesPerPixel;
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++) {
      const Uint8* p = (const Uint8*)s->pixels + y * s->pitch + x * bpp;
      Uint32 v = 0;
      for (int i = 0; i < bpp; i++) v |= (Uint32)p[i] << (8 * i);
      Uint8 r, g, b;
      SDL_GetRGB(v, s->format, &r, &g, &b);
      unsigned char* d = &out->rgb[((size_t)y * s->w + x) * 3];
      d[0] = r;
      d[1] = g;
      d[2] = b;
    }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Counts the non-transparent pixels of a rectangle.
long Painted(const Sheet& s, int x0, int y0, int w, int h) {
  long n = 0;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++)
      if (!s.Green(x, y)) n++;
  return n;
}

class AssetImages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ok_[1] = LoadSheet(kRun + "/image/cg/boot01_0.bmp", &sheet_[1]);
    ok_[2] = LoadSheet(kRun + "/image/cg/boot01_1.bmp", &sheet_[2]);
  }
  static Sheet sheet_[3];
  static bool ok_[3];
};
Sheet AssetImages::sheet_[3];
bool AssetImages::ok_[3];

TEST_F(AssetImages, SheetsLoadAndHoldEveryRectangle) {
  ASSERT_TRUE(ok_[1]) << SDL_GetError();
  ASSERT_TRUE(ok_[2]) << SDL_GetError();
  for (int i = 1; i < g_CCodeCount; i++) {
    const CharCode& cc = g_CharCodeData[i];
    ASSERT_TRUE(cc.sheet == 1 || cc.sheet == 2) << "sprite " << i;
    const Sheet& s = sheet_[cc.sheet];
    EXPECT_LE(cc.src_x + cc.width, s.w) << "sprite " << i;
    EXPECT_LE(cc.src_y + cc.height, s.h) << "sprite " << i;
  }
}

TEST_F(AssetImages, EverySpriteHasArt) {
  ASSERT_TRUE(ok_[1] && ok_[2]);
  for (int i = 1; i < g_CCodeCount; i++) {
    const CharCode& cc = g_CharCodeData[i];
    EXPECT_GT(Painted(sheet_[cc.sheet], cc.src_x, cc.src_y, cc.width, cc.height), 0)
        << "sprite " << i;
  }
}

// Full-screen pictures and the solid tiles cover what lies below them, so not a
// single pixel of them may be the transparent green.
TEST_F(AssetImages, OpaquePicturesHaveNoTransparentPixel) {
  ASSERT_TRUE(ok_[1] && ok_[2]);
  const int opaque[] = {1, 2, 3, 8, 20, 21, 120, 128, 129, 130, 131, 132, 133};
  for (int code : opaque) {
    const CharCode& cc = g_CharCodeData[code];
    long area = (long)cc.width * cc.height;
    EXPECT_EQ(Painted(sheet_[cc.sheet], cc.src_x, cc.src_y, cc.width, cc.height), area)
        << "sprite " << code;
  }
}

// The overlays revealed over other pictures must leave most of them showing.
TEST_F(AssetImages, OverlaysAreMostlyTransparent) {
  ASSERT_TRUE(ok_[1] && ok_[2]);
  const int overlays[] = {22, 134, 135, 136, 137, 138, 139};
  for (int code : overlays) {
    const CharCode& cc = g_CharCodeData[code];
    long area = (long)cc.width * cc.height;
    long n = Painted(sheet_[cc.sheet], cc.src_x, cc.src_y, cc.width, cc.height);
    EXPECT_GT(n, 0) << "sprite " << code;
    EXPECT_LT(n, area / 2) << "sprite " << code;
  }
}

// The fade tiles darken step by step; the last one is solid.
TEST_F(AssetImages, FadeTilesDarkenInOrder) {
  ASSERT_TRUE(ok_[1]);
  double last = 0;
  for (int code = 117; code <= 120; code++) {
    const CharCode& cc = g_CharCodeData[code];
    double cover = (double)Painted(sheet_[1], cc.src_x, cc.src_y, cc.width, cc.height) /
                   (cc.width * cc.height);
    EXPECT_GT(cover, last) << "sprite " << code;
    last = cover;
  }
  EXPECT_EQ(last, 1.0);
}

// The sky is laid every 32 px with 34-px tiles (the darkest fade tile, 36 px,
// alike), so each tile must repeat itself after 32 px to join without a seam.
TEST_F(AssetImages, SkyTilesRepeatEvery32Pixels) {
  ASSERT_TRUE(ok_[1]);
  for (int code : {8, 120}) {
    const CharCode& cc = g_CharCodeData[code];
    const Sheet& s = sheet_[1];
    for (int y = 0; y < cc.height; y++)
      for (int x = 0; x + 32 < cc.width; x++) {
        for (int k = 0; k < 3; k++) {
          const unsigned char* a = &s.rgb[((size_t)(cc.src_y + y) * s.w + cc.src_x + x) * 3];
          const unsigned char* b = &s.rgb[((size_t)(cc.src_y + y) * s.w + cc.src_x + x + 32) * 3];
          const unsigned char* c = &s.rgb[((size_t)(cc.src_y + x) * s.w + cc.src_x + y) * 3];
          const unsigned char* d = &s.rgb[((size_t)(cc.src_y + x + 32) * s.w + cc.src_x + y) * 3];
          ASSERT_EQ(a[k], b[k]) << "sprite " << code << " column " << x << " row " << y;
          ASSERT_EQ(c[k], d[k]) << "sprite " << code << " row " << x << " column " << y;
        }
      }
  }
}

// Every glyph cell has art, all of it left of the 18-px advance, so letters
// never overlap their neighbours.
TEST_F(AssetImages, GlyphCellsHoldTheirArtOnTheLeft) {
  ASSERT_TRUE(ok_[1]);
  const CharCode& font = g_CharCodeData[SPR_FONT];
  const Sheet& s = sheet_[font.sheet];
  for (int g = 0; g < FONT_GLYPH_NUM; g++) {
    int x0 = font.src_x + FONT_CELL * (g % 16), y0 = font.src_y + FONT_CELL * (g / 16);
    EXPECT_GT(Painted(s, x0, y0, FONT_ADVANCE, FONT_CELL), 0) << "glyph " << g_FontGlyphs[g];
    EXPECT_EQ(Painted(s, x0 + FONT_ADVANCE, y0, FONT_CELL - FONT_ADVANCE, FONT_CELL), 0)
        << "glyph " << g_FontGlyphs[g];
  }
}

TEST_F(AssetImages, PaletteIsEightBitWith256Colours) {
  SDL_Surface* s = SDL_LoadBMP((kRun + "/image/color.bmp").c_str());
  ASSERT_NE(s, nullptr) << SDL_GetError();
  EXPECT_EQ(s->format->BitsPerPixel, 8);
  ASSERT_NE(s->format->palette, nullptr);
  EXPECT_EQ(s->format->palette->ncolors, 256);
  bool green = false, black = false;
  for (int i = 0; i < s->format->palette->ncolors; i++) {
    const SDL_Color& c = s->format->palette->colors[i];
    if (c.r == 0 && c.g == 255 && c.b == 0) green = true;
    if (c.r == 0 && c.g == 0 && c.b == 0) black = true;
  }
  EXPECT_TRUE(green);
  EXPECT_TRUE(black);
  // Pure green is the see-through key: no other entry may stand for it.
  int greens = 0;
  for (int i = 0; i < s->format->palette->ncolors; i++) {
    const SDL_Color& c = s->format->palette->colors[i];
    greens += c.r == 0 && c.g == 255 && c.b == 0;
  }
  EXPECT_EQ(greens, 1);
  SDL_FreeSurface(s);
}

// On an 8-bit display the sheets keep their look: each pixel is close to its
// own colour, see-through pixels stay see-through and no visible pixel
// becomes the key.
TEST_F(AssetImages, SheetsOnAnEightBitDisplayKeepTheirColours) {
  ASSERT_TRUE(ok_[1] && ok_[2]);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  g_screen = SDL_SetVideoMode(640, 360, 8, 0);
  ASSERT_NE(g_screen, nullptr) << SDL_GetError();
  SDL_Surface* pal = SDL_LoadBMP((kRun + "/image/color.bmp").c_str());
  ASSERT_NE(pal, nullptr);
  SetGscreenPalette(pal);
  SDL_FreeSurface(pal);
  const char* files[3] = {nullptr, "/image/cg/boot01_0.bmp", "/image/cg/boot01_1.bmp"};
  for (int slot = 1; slot <= 2; slot++) {
    ASSERT_EQ(LoadBitmap((kRun + files[slot]).c_str(), slot, 1), 0);
    SDL_Surface* s = SlotSurface(slot);
    ASSERT_EQ(s->format->BitsPerPixel, 8);
    const Sheet& want = sheet_[slot];
    const Uint8 key = (Uint8)SDL_MapRGB(s->format, 0, 255, 0);
    long error = 0, visible = 0, lost = 0, kept_key = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++)
      for (int x = 0; x < s->w; x++) {
        Uint8 i = ((const Uint8*)s->pixels)[y * s->pitch + x];
        if (want.Green(x, y)) {
          kept_key += i == key;
          continue;
        }
        visible++;
        lost += i == key;
        const SDL_Color& c = s->format->palette->colors[i];
        const unsigned char* p = &want.rgb[((size_t)y * want.w + x) * 3];
        error += std::abs(c.r - p[0]) + std::abs(c.g - p[1]) + std::abs(c.b - p[2]);
      }
    SDL_UnlockSurface(s);
    EXPECT_EQ(lost, 0) << "sheet " << slot << ": visible pixels turned see-through";
    EXPECT_EQ(kept_key, (long)want.w * want.h - visible) << "sheet " << slot;
    const double mean = (double)error / (3.0 * (double)visible);
    std::printf("sheet %d on 8 bits: mean colour error %.2f of 255\n", slot, mean);
    EXPECT_LT(mean, 4.0) << "sheet " << slot;
    ReleaseBitmap(slot);
  }
  SDL_Quit();
  g_screen = nullptr;
}

// PNG signature and the size in the IHDR chunk.
void ExpectPng(const std::string& path, int w, int h) {
  std::vector<char> d = ReadFile(path);
  ASSERT_GT(d.size(), 33u) << path;
  EXPECT_EQ(std::string(d.begin() + 1, d.begin() + 4), "PNG");
  EXPECT_EQ(std::string(d.begin() + 12, d.begin() + 16), "IHDR");
  auto be = [&](int o) {
    return (int)(((unsigned char)d[o] << 24) | ((unsigned char)d[o + 1] << 16) |
                 ((unsigned char)d[o + 2] << 8) | (unsigned char)d[o + 3]);
  };
  if (w > 0) {
    EXPECT_EQ(be(16), w) << path;
  }
  if (h > 0) {
    EXPECT_EQ(be(20), h) << path;
  }
}

TEST(AssetImagesFiles, IconAndContactSheetArePng) {
  ExpectPng(kRun + "/icon/tessaroon.png", 256, 256);
  ExpectPng(kRun + "/contact_sheet.png", 0, 0);
}

// Two fresh runs, and the build's own run, give the same bytes.
TEST(AssetImagesFiles, GenerationIsReproducible) {
  const char* files[] = {"image/cg/boot01_0.bmp", "image/cg/boot01_1.bmp", "image/color.bmp",
                         "icon/tessaroon.png", "contact_sheet.png"};
  std::string a = MakeTempDir("images-a"), b = MakeTempDir("images-b");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  const std::string tool = std::string(TESSAROON_BINARY_DIR) + "/gen_images";
  ASSERT_EQ(std::system(("'" + tool + "' '" + a + "'").c_str()), 0);
  ASSERT_EQ(std::system(("'" + tool + "' '" + b + "'").c_str()), 0);
  for (const char* f : files) {
    std::vector<char> x = ReadFile(a + "/" + f), y = ReadFile(b + "/" + f),
                      z = ReadFile(kRun + "/" + f);
    EXPECT_FALSE(x.empty()) << f;
    EXPECT_TRUE(x == y) << f;
    EXPECT_TRUE(x == z) << f;
  }
  RemoveTree(a);
  RemoveTree(b);
}

TEST(AssetImagesFiles, ToolRefusesAMissingArgument) {
  const std::string tool = std::string(TESSAROON_BINARY_DIR) + "/gen_images";
  EXPECT_NE(std::system(("'" + tool + "' 2>/dev/null").c_str()), 0);
}

}  // namespace
