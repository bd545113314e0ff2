// Drawing of the enemy side: the bosses' mosaic that sharpens with damage,
// and the enemy shots' red-mode sprite.
#include <gtest/gtest.h>

#include "act/collision.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/object.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "support/enemy_support.h"
#include "support/platform_video.h"

namespace {

class EnemyDrawTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    EnemyResetPlay();
    FillSlot(SLOT_SHEET_MAIN, 2048, 1100, 0, 0, 0);
  }
  // Paints a sprite's rectangle of the main sheet: a one-pixel red/blue
  // checkerboard, or one colour.
  static void PaintSprite(int code, bool checker, int r = 0, int g = 0, int b = 0) {
    const CharCode& c = g_CharCodeData[code];
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        if (checker) {
          bool odd = (x + y) % 2;
          PutRGB(bitmap[SLOT_SHEET_MAIN], c.src_x + x, c.src_y + y, odd ? 255 : 0, 0, odd ? 0 : 255);
        } else {
          PutRGB(bitmap[SLOT_SHEET_MAIN], c.src_x + x, c.src_y + y, r, g, b);
        }
      }
  }
  // Neighbouring pixel pairs that differ along 20 px of the screen row y
  // around x: 20 for a sharp checkerboard, far fewer for a mosaic.
  static int Edges(int x, int y) {
    int n = 0;
    for (int i = x - 10; i < x + 10; ++i) {
      int r1, g1, b1, r2, g2, b2;
      ReadRGB(g_screen, i, y, &r1, &g1, &b1);
      ReadRGB(g_screen, i + 1, y, &r2, &g2, &b2);
      n += r1 != r2 || b1 != b2;
    }
    return n;
  }
};

TEST_F(EnemyDrawTest, BossMosaicSharpensWithDamage) {
  PaintSprite(34, true);  // boss type 6
  PaintSprite(44, true);  // small type 1
  struct Case {
    int type, life;
    bool sharp;
  };
  const Case cases[] = {{6, 200, false}, {6, 40, false}, {6, 39, true}, {1, 10, true}};
  for (const Case& c : cases) {
    SDL_FillRect(g_screen, nullptr, 0);
    EnemyResetPlay();
    create_enemy(c.type, 32000, 18000, 0, 0, 0, MOVE_NONE);
    enemy[0].life = c.life;
    darw_enemy();
    int edges = Edges(320, 180);
    SCOPED_TRACE(testing::Message() << "type " << c.type << " life " << c.life);
    if (c.sharp) {
      EXPECT_EQ(edges, 20);
    } else {
      EXPECT_LT(edges, 15);
    }
    EXPECT_EQ(g_Mozaike, 0);  // the mosaic is only for the boss itself
  }
}

TEST_F(EnemyDrawTest, DormantEnemiesAreDrawnDeadOnesAndOtherTypesNot) {
  PaintSprite(44, false, 255, 255, 255);
  create_enemy(1, 32000, 18000, 0, 0, 100, MOVE_NONE);  // dormant
  create_enemy(1, 10000, 18000, 0, 0, 0, MOVE_NONE);
  enemy[1].life = 0;
  create_enemy(11, 50000, 18000, 0, 0, 0, MOVE_NONE);
  darw_enemy();
  int l, t, r, b;
  EXPECT_GT(DrawnBox(g_screen, &l, &t, &r, &b), 0);
  EXPECT_LE(l, 320);
  EXPECT_GE(r, 320);
  EXPECT_GT(l, 200);
  EXPECT_LT(r, 400);
}

TEST_F(EnemyDrawTest, ShotSpriteFollowsRedMode) {
  PaintSprite(38, false, 255, 0, 0);
  PaintSprite(39, false, 0, 0, 255);
  create_eneshot(0, 32000, 18000, 0, 0);
  const int modes[][4] = {{0, 255, 0, 0}, {1, 0, 0, 255}};
  for (const auto& m : modes) {
    SDL_FillRect(g_screen, nullptr, 0);
    stage_info[SI_RED_MODE] = m[0];
    darw_eneshot();
    int r, g, b;
    ReadRGB(g_screen, 320, 180, &r, &g, &b);
    EXPECT_EQ(r, m[1]);
    EXPECT_EQ(b, m[3]);
  }
  // Used up by the player in this frame: not drawn.
  SDL_FillRect(g_screen, nullptr, 0);
  CharctarBuffer p{};
  p.power = 1;
  SeteneshotDamege(EntryOf(COL_ENESHOT, 0, eneshot[0]), EntryOf(COL_PLAYER, 0, p));
  darw_eneshot();
  int l, t, r, b;
  EXPECT_EQ(DrawnBox(g_screen, &l, &t, &r, &b), 0);
}

}  // namespace
