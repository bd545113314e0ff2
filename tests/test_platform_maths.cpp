// Integer trigonometry, distance and the random generator.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "platform/maths.h"

TEST(Maths, TablesFollowTheirRules) {
  const long double pi = 3.141592653589793238462643383279502884L;
  // Values that are exact by construction, where floating rounding could fall either way.
  EXPECT_EQ(SinTable[0], 0);
  EXPECT_EQ(SinTable[1023], 65535);
  EXPECT_EQ(AtanTable[0], 0);
  EXPECT_EQ(AtanTable[1024], 8192);
  for (int k = 1; k < 1024; ++k) {
    long double v = 65536.0L * std::sin(2.0L * pi * k / 4096.0L);
    EXPECT_EQ(SinTable[k], static_cast<int>(std::floor(v))) << k;
  }
  for (int k = 1; k < 1024; ++k) {
    long double v = std::atan(k / 1024.0L) * 32768.0L / pi;
    EXPECT_EQ(AtanTable[k], static_cast<int>(std::floor(v))) << k;
  }
  EXPECT_EQ(SinTable[1024] | SinTable[1025], 0);
  for (int k = 1025; k < 1040; ++k) EXPECT_EQ(AtanTable[k], 0) << k;
  const int sin_start[5] = {0, 100, 201, 301, 402};
  const int atan_start[7] = {0, 10, 20, 30, 40, 50, 61};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(SinTable[k], sin_start[k]);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(AtanTable[k], atan_start[k]);
}

TEST(Maths, TableRoutinesAtTheQuarterPoints) {
  struct Case {
    int angle, sin, cos;
  } cases[] = {
      {0, 0, 65536},
      {7, 0, 65536},
      {8, 100, 65535},
      {16384, 65536, 0},
      {32768, 0, -65536},
      {49152, -65536, 0},
      {65535, 0, 65536},
      {65528, 0, 65536},
      {16, 100, 65535},
      {16384 + 16, 65535, -100},
      {32768 + 16, -100, -65535},
      {49152 + 16, -65535, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MOTsin(static_cast<uint16_t>(c.angle)), c.sin) << c.angle;
    EXPECT_EQ(MOTcos(static_cast<uint16_t>(c.angle)), c.cos) << c.angle;
  }
}

TEST(Maths, SineAndCosineOfDirections) {
  struct Case {
    int dir, sin, cos;
  } cases[] = {
      {0, 0, -65536},       {1024, 0, -65536},       {-1024, 0, -65536},   {256, 65536, 0},
      {512, 0, 65536},      {768, -65536, 0},        {128, 46340, -46340}, {-256, -65536, 0},
      {-1, -402, -65534},   {1023, -402, -65534},    {1, 402, -65534},     {-2048, 0, -65536},
      {INT_MIN, 0, -65536}, {INT_MAX, -402, -65534},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(funcSin(c.dir), c.sin) << c.dir;
    EXPECT_EQ(funcCos(c.dir), c.cos) << c.dir;
  }
  // Every direction lands on its table step: sin(d) and the table agree.
  for (int d = 1; d < 256; ++d) EXPECT_EQ(funcSin(d), SinTable[4 * d]) << d;
}

TEST(Maths, DirectionTowardsTheOrigin) {
  struct Case {
    int dx, dy, dir;
  } cases[] = {
      {0, -100, 512},   {0, 100, 0}, {100, 0, 768},   {-100, 0, 256},      {100, 100, 896},
      {-100, 100, 128}, {0, 0, 512}, {1, -1000, 513}, {1000, 1, 769},      {-100, -100, 384},
      {100, -100, 640}, {0, 1, 0},   {0, -1, 512},    {64000, 36000, 852},
  };
  for (const auto& c : cases) EXPECT_EQ(funcTan2(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
  // Always a direction, whatever comes in.
  const int extremes[] = {INT_MIN, -65536, -1, 0, 1, 65535, 1 << 23, INT_MAX};
  for (int a : extremes)
    for (int b : extremes) {
      int d = funcTan2(a, b);
      EXPECT_GE(d, 0);
      EXPECT_LT(d, 1024);
    }
}

TEST(Maths, ArctangentParts) {
  EXPECT_EQ(MOTatanSub(255, 1000), 0);
  EXPECT_EQ(MOTatanSub(-255, 1000), 0);
  EXPECT_EQ(MOTatanSub(256, 0), 16384);
  EXPECT_EQ(MOTatanSub(25600, 25600), 8192);
  EXPECT_EQ(MOTatanSub(256, 256000), 10);
  EXPECT_EQ(MOTatanSub(256000, 256), 16384 - 10);
  // Inputs off the 256 grid stay inside the table (min / max is at most 1).
  EXPECT_EQ(MOTatanSub(511, 510), 16384 - 8192);
  EXPECT_EQ(MOTatanSub(INT_MIN, INT_MIN), 8192);
  struct Case {
    int a, b, r;
  } quadrants[] = {
      {25600, 25600, 24576},  // -32768 - 8192, wrapped to 16 bits
      {25600, -25600, 8192}, {-25600, 25600, 8192 - 32768}, {-25600, -25600, -8192}, {0, 0, -32768},
  };
  for (const auto& c : quadrants) EXPECT_EQ(MOTatan(c.a, c.b), c.r) << c.a << "," << c.b;
}

TEST(Maths, Distance) {
  struct Case {
    int dx, dy, d;
  } cases[] = {
      {3, 4, 5},
      {-3, -4, 5},
      {0, 0, 0},
      {60000, 30000, 67082},
      {64000, 36000, 73430},
      {1, 1, 1},
      {46341, 46341, 65536},
      {INT_MAX, 0, INT_MAX},
      {INT_MIN, 0, INT_MAX},
      {INT_MIN, INT_MIN, INT_MAX},
      {99999, 1, 99999},
  };
  for (const auto& c : cases) EXPECT_EQ(getKyori(c.dx, c.dy), c.d) << c.dx << "," << c.dy;
}

class RandTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = funcRandGetState(); }
  void TearDown() override { funcRandSetState(saved_); }
  uint32_t saved_;
};

TEST_F(RandTest, RangesAndEdgeArguments) {
  EXPECT_EQ(funcRand(0), 0);
  EXPECT_EQ(funcRand(1), 0);
  EXPECT_EQ(funcRand(-1), 0);
  for (int n : {2, 10, -10, 1000, INT_MAX, INT_MIN}) {
    long long m = n < 0 ? -static_cast<long long>(n) : n;
    for (int i = 0; i < 2000; ++i) {
      int v = funcRand(n);
      ASSERT_GE(v, 0) << n;
      ASSERT_LT(v, m) << n;
    }
  }
}

TEST_F(RandTest, NegativeRangeDrawsLikeThePositive) {
  uint32_t start = funcRandGetState();
  int a[50], b[50];
  for (int& v : a) v = funcRand(10);
  funcRandSetState(start);
  for (int& v : b) v = funcRand(-10);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a[i], b[i]);
}

TEST_F(RandTest, StateRestoresTheSequence) {
  funcRandSetState(12345u);
  int first[20];
  for (int& v : first) v = funcRand(1000000);
  EXPECT_NE(funcRandGetState(), 12345u);
  funcRandSetState(12345u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(funcRand(1000000), first[i]);
  funcRandSetState(0u);  // every state is usable
  std::set<int> seen;
  for (int i = 0; i < 20; ++i) seen.insert(funcRand(1000000));
  EXPECT_GT(seen.size(), 15u);
}

TEST_F(RandTest, WideAndEvenOutput) {
  // The full 31-bit range is reached, and small ranges are evenly used.
  int high = 0, top_half = 0;
  for (int i = 0; i < 4000; ++i) {
    int v = funcRand(INT_MIN);
    if (v > 32767) ++high;
    if (v >= (1 << 30)) ++top_half;
  }
  EXPECT_GT(high, 3900);
  EXPECT_GT(top_half, 1800);
  EXPECT_LT(top_half, 2200);
  int counts[6] = {};
  for (int i = 0; i < 6000; ++i) ++counts[funcRand(6)];
  for (int c : counts) {
    EXPECT_GT(c, 850);
    EXPECT_LT(c, 1150);
  }
  int parity = 0, previous = funcRand(2);
  for (int i = 0; i < 4000; ++i) {
    int v = funcRand(2);
    if (v != previous) ++parity;
    previous = v;
  }
  EXPECT_GT(parity, 1800);  // no short alternating pattern in the low bit
  EXPECT_LT(parity, 2200);
}
