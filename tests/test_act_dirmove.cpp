// Direction, distance and bounds helpers of the play scene.
#include <gtest/gtest.h>

#include <climits>

#include "act/dirmove.h"
#include "act/object.h"
#include "platform/maths.h"

TEST(ActDirMove, MovesAlongTheFourMainDirections) {
  struct Case {
    int dir, speed, dx, dy;
  } cases[] = {
      {0, 1000, 0, -1000},   {256, 1000, 1000, 0},   {512, 1000, 0, 1000},
      {768, 1000, -1000, 0}, {-256, 1000, -1000, 0},  // negative directions wrap
  };
  for (const Case& c : cases) {
    DirMove(c.dir, c.speed, 5000, 7000);
    EXPECT_EQ(func_return_x, 5000 + c.dx) << c.dir;
    EXPECT_EQ(func_return_y, 7000 + c.dy) << c.dir;
  }
}

TEST(ActDirMove, ShiftRoundsTowardMinusInfinity) {
  // sin(1) = 402: 1 * 402 >> 16 is 0, while -1 * 402 >> 16 is -1.
  DirMove(1, 1, 0, 0);
  EXPECT_EQ(func_return_x, 0);
  DirMove(1, -1, 0, 0);
  EXPECT_EQ(func_return_x, -1);
  // cos(0) is -65536: direction 0 with speed 1 moves up by exactly 1.
  DirMove(0, 1, 0, 0);
  EXPECT_EQ(func_return_y, -1);
}

TEST(ActDirMove, ProductsWrapLikeThirtyTwoBitIntegers) {
  // 40000 * 65536 exceeds 2^31: the 32-bit product wraps negative.
  DirMove(256, 40000, 0, 0);
  const long long wrapped = static_cast<long long>(40000) * 65536 - (1LL << 32);
  EXPECT_EQ(func_return_x, static_cast<int>(wrapped >> 16));
  EXPECT_EQ(MulShift16(INT_MIN, 65536), 0);  // the product's low 32 bits are zero
  EXPECT_EQ(MulShift16(-65536, 1), -1);
  EXPECT_EQ(MulShift16(-65537, 1), -2);
}

TEST(ActDirMove, EndDirAddDir) {
  struct Case {
    int target, current, step, expect;
  } cases[] = {
      {100, 104, 8, 96},  {100, 96, 8, 100}, {600, 0, 8, 1016}, {512, 0, 8, 8},
      {100, 100, 8, 100}, {0, 1020, 8, 0},   {10, 1020, 8, 4},  {1000, 20, 8, 12},
      {300, 0, 400, 300},  // a step at least the distance snaps onto the target
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndDirAddDir(c.target, c.current, c.step), c.expect)
        << c.target << " " << c.current << " " << c.step;
  }
}

TEST(ActDirMove, DirWrap) {
  struct Case {
    int in, out;
  } cases[] = {{0, 0}, {1023, 1023}, {1024, 0}, {-1, 1023}, {-1024, 0}, {2050, 2}, {-8, 1016}};
  for (const Case& c : cases) EXPECT_EQ(DirWrap(c.in), c.out) << c.in;
}

TEST(ActDirMove, KinjitiIsTheSmallerPlusHalfTheLarger) {
  struct Case {
    int x1, y1, x2, y2, expect;
  } cases[] = {
      {0, 0, 100, 0, 50}, {0, 0, 30, 40, 50}, {0, 0, 40, 30, 50}, {10, 10, 0, 0, 15},
      {0, 0, -90, 0, 45}, {0, 0, 3, 0, 1},    {5, 5, 5, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kinjiti(c.x1, c.y1, c.x2, c.y2), c.expect) << c.x2 << "," << c.y2;
  }
}

TEST(ActDirMove, LimitIsStrictOnEveryEdge) {
  struct Case {
    int x, y, margin, out;
  } cases[] = {
      {-6400, 100, 64, 0},  {-6401, 100, 64, 1},  {70400, 100, 64, 0}, {70401, 100, 64, 1},
      {100, -3200, 32, 0},  {100, -3201, 32, 1},  {100, 39200, 32, 0}, {100, 39201, 32, 1},
      {32000, 18000, 0, 0}, {64001, 18000, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(limit(c.x, c.y, c.margin), c.out) << c.x << "," << c.y;
}

TEST(ActDirMove, AimingHelpers) {
  EXPECT_EQ(PointDir(0, 0, 57000, 0), 256);  // toward a point to the right
  EXPECT_EQ(PointDir(57000, 0, 0, 0), 768);
  EXPECT_EQ(PointDir(0, 5000, 0, 0), 0);  // toward a point above
  player[0] = CharctarBuffer{};
  player[0].x = 10000;
  player[0].y = 20000;
  EXPECT_EQ(FigDir(10000, 10000), 512);  // the player is below
  EXPECT_EQ(FigDir(30000, 20000), 768);  // the player is to the left
  player[0] = CharctarBuffer{};
}

TEST(ActObject, MapGeometry) {
  EXPECT_EQ(getScreenWidth(), 640);
  EXPECT_EQ(getScreenHeight(), 360);
  EXPECT_EQ(getMapWidth(), 64000);
  EXPECT_EQ(getMapHeight(), 36000);
}
