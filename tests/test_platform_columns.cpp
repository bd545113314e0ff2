// Drawing many one-pixel columns in one call gives exactly the picture of
// drawing them one by one with BltFunction, whatever the offsets, skipped
// columns, clipping, display offset, mosaic, pixel format or target.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/function.h"
#include "support/drawing_pixels.h"
#include "support/platform_video.h"

namespace {

class ColumnsTest : public VideoTest {};

TEST_F(ColumnsTest, SameAsOneColumnAtATime) {
  g_seed = 11;
  for (int bpp : {32, 16}) {
    SetTestVideoMode(640, 360, bpp);
    FillSlot(1, 700, 420, 10, 20, 30);  // keyed, like the sheets
    FillNoise(SlotSurface(1));
    CreateSurface(3, 640, 360);  // unkeyed, like the work surface
    FillNoise(SlotSurface(3));
    CreateSurface(4, 640, 360);  // a second target
    FillNoise(g_screen);
    for (int round = 0; round < 300; ++round) {
      SCOPED_TRACE(round);
      const int slot = round % 2 ? 1 : 3;
      const bool redirected = round % 6 == 5;
      if (redirected) SwapToSecondary(4);
      if (round % 7 == 3) {
        RandomClip(g_screen, 400, 250);
      } else {
        SDL_SetClipRect(g_screen, nullptr);
      }
      BltOffset(Rnd(3) == 0 ? Rnd(11) - 5 : 0, Rnd(3) == 0 ? Rnd(11) - 5 : 0);
      SetMozaiku(round % 9 == 4 ? 2 + Rnd(20) : 0);
      const int n = Rnd(4) == 0 ? 1 + Rnd(40) : 600 + Rnd(60);
      const int x = Rnd(100) - 50, src_x = Rnd(120) - 20, src_y = Rnd(80) - 20;
      const int h = Rnd(4) == 0 ? 1 + Rnd(30) : 330 + Rnd(60);
      std::vector<int> ys(n);
      const int spread = Rnd(3) == 0 ? 400 : 21;
      for (int& y : ys) y = Rnd(8) == 0 ? COLUMN_SKIP : Rnd(spread) - spread / 2;
      if (Rnd(10) == 0) ys[0] = -2000000000;
      const std::vector<Uint8> before = Pixels(g_screen);
      BltColumns(slot, x, ys.data(), src_x, src_y, n, h);
      const std::vector<Uint8> ours = Pixels(g_screen);
      SetPixels(g_screen, before);
      for (int i = 0; i < n; ++i) {
        if (ys[i] == COLUMN_SKIP) continue;
        BltFunction(slot, x + i, ys[i], src_x + i, src_y, 1, h, 1.0f, 1.0f, 0, 255, 255, 255, 255,
                    0.0f, 0, 0);
      }
      ASSERT_TRUE(Pixels(g_screen) == ours) << "bpp " << bpp << " slot " << slot << " n " << n;
      if (redirected) SwapToSecondary(4);
    }
    SetMozaiku(0);
    BltOffset(0, 0);
    SDL_SetClipRect(g_screen, nullptr);
  }
}

}  // namespace
