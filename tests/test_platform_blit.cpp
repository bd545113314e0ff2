// Surface slots, rectangle copies, redirection, palettes and the doubled frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/function.h"
#include "platform/present.h"
#include "support/platform_video.h"
#include "support/support.h"

namespace {

// A small BMP with a green left half and a red right half.
std::string WriteTestBmp(const std::string& dir) {
  // The left half is pure green, the transparent colour when a picture is loaded keyed, so of the
  // 32 pixels only the 16 red ones can reach the screen. At 24 bits the file also differs from a
  // 32-bit or 16-bit window, which makes the loader convert it.
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
  SDL_Rect left = {0, 0, 4, 4}, right = {4, 0, 4, 4};
  SDL_FillRect(s, &left, SDL_MapRGB(s->format, 0, 255, 0));
  SDL_FillRect(s, &right, SDL_MapRGB(s->format, 255, 0, 0));
  std::string path = dir + "/pic.bmp";
  SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

}  // namespace

class BlitTest : public VideoTest {};

// The box edges are inclusive: 32 columns from x 100 end at 131. When n is 0 the edges are not
// compared, and -1 just fills the fields.
struct RectCase {
  const char* name;
  int ox, oy;              // display offset
  int x, y, sx, sy, w, h;  // BltRect arguments (slot 1 is a 32 x 32 picture)
  int n, l, t, r, b;       // expected drawn pixels and their box
};

TEST_F(BlitTest, RectCopiesWithOffsetAndClipping) {
  // Two cases traced: at x -10, y 350 only columns 0 to 21 and rows 350 to 359 stay on the screen,
  // 22 * 10 pixels. A source corner of (-5, -3) moves the copy to (105, 103) and leaves 27 * 29.
  // In the "does not wrap" cases, 65536 + 10 cut to 16 bits would be 10, and the picture would
  // wrongly appear at the left.
  const RectCase cases[] = {
      {"whole", 0, 0, 100, 50, 0, 0, 32, 32, 32 * 32, 100, 50, 131, 81},
      {"bottom-left corner of the screen", 0, 0, -10, 350, 0, 0, 32, 32, 22 * 10, 0, 350, 21, 359},
      {"display offset", 3, -2, 0, 0, 0, 0, 32, 32, 32 * 30, 3, 0, 34, 29},
      {"source clipped on the right", 0, 0, 10, 10, 20, 0, 32, 32, 12 * 32, 10, 10, 21, 41},
      {"negative source moves the copy", 0, 0, 100, 100, -5, -3, 32, 32, 27 * 29, 105, 103, 131,
       131},
      {"part rectangle", 0, 0, 7, 9, 4, 6, 5, 3, 15, 7, 9, 11, 11},
      {"far right does not wrap", 0, 0, 65536 + 10, 10, 0, 0, 32, 32, 0, -1, -1, -1, -1},
      {"far left does not wrap", 0, 0, -65536 + 10, 10, 0, 0, 32, 32, 0, -1, -1, -1, -1},
      {"empty size", 0, 0, 10, 10, 0, 0, 0, 32, 0, -1, -1, -1, -1},
      {"negative size", 0, 0, 10, 10, 0, 0, -4, 32, 0, -1, -1, -1, -1},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drawn looks at the whole screen, so the copy of the case before has to go first.
    ClearSecondary();
    FillSlot(1, 32, 32, 255, 0, 0);
    BltOffset(c.ox, c.oy);
    BltRect(1, c.x, c.y, c.sx, c.sy, c.w, c.h);
    BltOffset(0, 0);
    Box box = Drawn(g_screen);
    EXPECT_EQ(box.n, c.n);
    if (c.n) {
      EXPECT_EQ(box.l, c.l);
      EXPECT_EQ(box.t, c.t);
      EXPECT_EQ(box.r, c.r);
      EXPECT_EQ(box.b, c.b);
    }
  }
}

TEST_F(BlitTest, EmptyOrInvalidSlotDrawsNothing) {
  // Slot 1 has not been filled in this test; -1 and BITMAP_NUM are the indices just outside the
  // valid range.
  BltRect(1, 0, 0, 0, 0, 32, 32);
  BltRect(-1, 0, 0, 0, 0, 32, 32);
  BltRect(BITMAP_NUM, 0, 0, 0, 0, 32, 32);
  EXPECT_EQ(Drawn(g_screen).n, 0);
}

TEST_F(BlitTest, ColourKeyLeavesGreenOut) {
  FillSlot(1, 4, 4, 0, 255, 0);
  // The one pixel that is not green, at (2, 1) in the slot, lands at (12, 11) when the copy starts
  // at (10, 10).
  PutRGB(SlotSurface(1), 2, 1, 0, 0, 255);
  BltRect(1, 10, 10, 0, 0, 4, 4);
  Box box = Drawn(g_screen);
  EXPECT_EQ(box.n, 1);
  ExpectRGB(g_screen, 12, 11, 0, 0, 255);
}

TEST_F(BlitTest, LoadBitmapConvertsKeysAndFailsClean) {
  std::string dir = MakeTempDir("platform-blit");
  std::string path = WriteTestBmp(dir);

  ASSERT_EQ(LoadBitmap(path.c_str(), 5, 1), 0);
  ASSERT_NE(SlotSurface(5), nullptr);
  EXPECT_EQ(SlotSurface(5)->format->BitsPerPixel, g_screen->format->BitsPerPixel);
  EXPECT_EQ(SlotSurface(5)->w, 8);
  BltRect(5, 0, 0, 0, 0, 8, 4);
  Box keyed = Drawn(g_screen);
  EXPECT_EQ(keyed.n, 16);  // only the red half
  EXPECT_EQ(keyed.l, 4);
  ExpectRGB(g_screen, 4, 0, 255, 0, 0);

  ClearSecondary();
  // With 0 as the last argument green is an ordinary colour, so all 8 * 4 pixels are drawn.
  ASSERT_EQ(LoadBitmap(path.c_str(), 5, 0), 0);  // reloading frees the old picture first
  BltRect(5, 0, 0, 0, 0, 8, 4);
  EXPECT_EQ(Drawn(g_screen).n, 32);
  ExpectRGB(g_screen, 0, 0, 0, 255, 0);

  // A failed load still empties the slot.
  EXPECT_EQ(LoadBitmap((dir + "/missing.bmp").c_str(), 5, 1), -1);
  EXPECT_EQ(SlotSurface(5), nullptr);
  // The file itself loads, so these two calls can fail only because of the slot number.
  EXPECT_EQ(LoadBitmap(path.c_str(), -1, 1), -1);
  EXPECT_EQ(LoadBitmap(path.c_str(), BITMAP_NUM, 1), -1);

  // A file that is not a picture.
  std::string junk = dir + "/junk.bmp";
  FILE* f = fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("not a picture", f);
  fclose(f);
  // The missing file has already emptied slot 5. It is filled again so that the null check below
  // proves that this failed load emptied it too.
  FillSlot(5, 2, 2, 1, 2, 3);
  EXPECT_EQ(LoadBitmap(junk.c_str(), 5, 1), -1);
  EXPECT_EQ(SlotSurface(5), nullptr);
  RemoveTree(dir);
}

TEST_F(BlitTest, CreateAndReleaseSurface) {
  // A white picture is put in the slot first: the new size and the count of 0 lit pixels then show
  // that it was replaced, not kept.
  FillSlot(3, 10, 10, 255, 255, 255);
  CreateSurface(3, 640, 360);
  ASSERT_NE(SlotSurface(3), nullptr);
  EXPECT_EQ(SlotSurface(3)->w, 640);
  EXPECT_EQ(SlotSurface(3)->h, 360);
  EXPECT_EQ(SlotSurface(3)->format->BitsPerPixel, g_screen->format->BitsPerPixel);
  EXPECT_EQ(Drawn(SlotSurface(3)).n, 0);  // blank black
  ReleaseBitmap(3);
  EXPECT_EQ(SlotSurface(3), nullptr);
  ReleaseBitmap(3);  // releasing an empty slot is harmless
  // A width of zero gives no surface, and the slot stays null.
  CreateSurface(4, 0, 10);
  EXPECT_EQ(SlotSurface(4), nullptr);
}

TEST_F(BlitTest, SwapToSecondaryRedirectsAndReturns) {
  // Kept because g_screen itself changes while drawing is redirected.
  SDL_Surface* window = g_screen;
  CreateSurface(3, 640, 360);
  FillSlot(1, 4, 4, 255, 0, 0);

  // While redirected, g_screen is the slot's surface and g_surface_bakup holds the window. The
  // next call takes the way back, so calls must come in pairs.
  SwapToSecondary(3);
  EXPECT_EQ(g_screen, SlotSurface(3));
  EXPECT_EQ(g_surface_bakup, window);
  BltRect(1, 10, 10, 0, 0, 4, 4);
  SwapToSecondary(99);  // the argument is not looked at when returning
  EXPECT_EQ(g_screen, window);
  EXPECT_EQ(g_surface_bakup, nullptr);
  // Returning copies nothing: the sprite is in slot 3 alone.
  EXPECT_EQ(Drawn(window).n, 0);
  ExpectRGB(SlotSurface(3), 10, 10, 255, 0, 0);

  // Redirecting to an empty slot leaves drawing on the window.
  SwapToSecondary(9);
  // A redirection that did not happen needs no return; the next call counts as a new attempt, not
  // as the way back.
  EXPECT_EQ(g_screen, window);
  EXPECT_EQ(g_surface_bakup, nullptr);
  SwapToSecondary(-1);
  EXPECT_EQ(g_screen, window);
}

TEST_F(BlitTest, ClearSecondaryIgnoresOffsetAndClearsOnlyTheLogicalScreen) {
  // The window is twice the logical 640 x 360 in each direction, so there are pixels outside the
  // logical screen to check. If the offset (5, 7) counted, (0, 0) would stay white.
  SDL_Surface* win = SetTestVideoMode(1280, 720, 32);
  ASSERT_NE(win, nullptr);
  SDL_FillRect(win, nullptr, SDL_MapRGB(win->format, 255, 255, 255));
  BltOffset(5, 7);
  ClearSecondary();
  ExpectRGB(win, 0, 0, 0, 0, 0);
  ExpectRGB(win, 639, 359, 0, 0, 0);
  ExpectRGB(win, 640, 0, 255, 255, 255);
  ExpectRGB(win, 0, 360, 255, 255, 255);
  ExpectRGB(win, 1279, 719, 255, 255, 255);
}

TEST_F(BlitTest, DoubledFrameMakesTwoByTwoBlocks) {
  SDL_Surface* win = SetTestVideoMode(1280, 720, 32);
  ASSERT_NE(win, nullptr);
  PutRGB(win, 10, 20, 255, 0, 0);
  PutRGB(win, 639, 359, 0, 0, 255);
  // After doubling, (900, 600) shows logical pixel (450, 300), which is black.
  PutRGB(win, 900, 600, 255, 255, 255);  // outside the logical picture: overwritten
  BltGSreface(2);
  ASSERT_EQ(g_screen, win);
  Box box = Drawn(win);
  // Two lit pixels give two blocks of four. The source is the top-left quarter of the surface
  // being written, so (10, 20) must itself be overwritten, by logical (5, 10), or the count would
  // be higher.
  EXPECT_EQ(box.n, 8);
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      ExpectRGB(win, 20 + dx, 40 + dy, 255, 0, 0);
      ExpectRGB(win, 1278 + dx, 718 + dy, 0, 0, 255);
    }
  ExpectRGB(win, 900, 600, 0, 0, 0);
}

TEST_F(BlitTest, PaletteGoesToThe8BitDisplayAndSurvivesDoubling) {
  SDL_Surface* win = SetTestVideoMode(1280, 720, 8);
  if (!win || win->format->BitsPerPixel != 8) GTEST_SKIP() << "no 8-bit mode";
  SDL_Surface* pic = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 8, 0, 0, 0, 0);
  ASSERT_NE(pic, nullptr);
  SDL_Color colours[256];
  // Each channel follows its own rule, so swapped channels or shifted entries show up: entry 7 is
  // (7, 248, 3), and entry 200 has blue 100.
  for (int i = 0; i < 256; ++i) {
    colours[i].r = static_cast<Uint8>(i);
    colours[i].g = static_cast<Uint8>(255 - i);
    colours[i].b = static_cast<Uint8>(i / 2);
    colours[i].unused = 0;
  }
  SDL_SetColors(pic, colours, 0, 256);
  SetGscreenPalette(pic);
  // Freed before the window's palette is read, so the window must have its own copy of the
  // colours.
  SDL_FreeSurface(pic);
  SDL_Color* got = win->format->palette->colors;
  EXPECT_EQ(got[7].r, 7);
  EXPECT_EQ(got[7].g, 248);
  EXPECT_EQ(got[200].b, 100);

  // Not palettized or null: nothing changes.
  SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 32, 0xff0000, 0xff00, 0xff, 0);
  SetGscreenPalette(rgb);
  SetGscreenPalette(nullptr);
  SDL_FreeSurface(rgb);
  EXPECT_EQ(win->format->palette->colors[7].g, 248);

  SDL_FillRect(win, nullptr, 0);
  int r0, g0, b0;
  // Index 0 is green in this palette, not black, so the background is read back here instead of
  // being assumed.
  ReadRGB(win, 0, 0, &r0, &g0, &b0);
  SDL_LockSurface(win);
  // A raw palette index is written, so doubling has to carry indices over unchanged. The pixel
  // becomes columns 20 and 21, rows 40 and 41: (21, 41) is the block's last pixel and (22, 41) is
  // background again.
  SDL_wheel_PutPixel(win, 10, 20, 7);
  SDL_UnlockSurface(win);
  BltGSreface(2);
  ExpectRGB(win, 21, 41, 7, 248, 3);
  ExpectRGB(win, 22, 41, r0, g0, b0);
}
