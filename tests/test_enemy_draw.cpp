// Drawing of the enemy side: the bosses' mosaic that sharpens with damage,
// the enemy shots' red-mode sprite, and the sprites and texts of effects and items.
#include <gtest/gtest.h>

#include "act/collision.h"
#include "act/effect.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/item.h"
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
    FillSlot(SLOT_SHEET_MAIN, 2048, 1600, 0, 0, 0);
  }
  // Paints a sprite's rectangle of the main sheet: a one-pixel red/blue
  // checkerboard, or one colour.
  static void PaintSprite(int code, bool checker, int r = 0, int g = 0, int b = 0) {
    const CharCode& c = g_CharCodeData[code];
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        if (checker) {
          bool odd = (x + y) % 2;
          PutRGB(SlotSurface(SLOT_SHEET_MAIN), c.src_x + x, c.src_y + y, odd ? 255 : 0, 0,
                 odd ? 0 : 255);
        } else {
          PutRGB(SlotSurface(SLOT_SHEET_MAIN), c.src_x + x, c.src_y + y, r, g, b);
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

struct SpriteCase {
  int type, anim, sprite, r, g, b;
};

// Only the expected sprite is painted (white on a black sheet): the right
// sprite shows in its tint, a wrong one leaves the screen black.
TEST_F(EnemyDrawTest, EffectsAndItemsUseTheirSpriteAndTint) {
  const SpriteCase effects[] = {
      {0, 0, 83, 100, 100, 255},   {1, 0, 83, 100, 255, 100},   {2, 2, 148, 255, 255, 255},
      {3, 5, 84, 50, 50, 50},      {8, 19, 70, 190, 190, 190},  {4, 3, 52, 255, 255, 255},
      {5, 7, 60, 255, 255, 255},   {6, 3, 64, 255, 255, 255},   {7, 3, 68, 255, 255, 255},
      {10, 5, 126, 255, 255, 255}, {11, 0, 127, 255, 255, 255}, {16, 0, 79, 255, 100, 100},
  };
  for (const SpriteCase& c : effects) {
    SetUp();
    PaintSprite(c.sprite, false, 255, 255, 255);
    create_effect(c.type, 32000, 18000, 0, 0);
    effect[0].anim = c.anim;
    darw_effect();
    int r, g, b;
    ReadRGB(g_screen, 320, 180, &r, &g, &b);
    EXPECT_EQ(r, c.r) << "effect " << c.type;
    EXPECT_EQ(g, c.g) << "effect " << c.type;
    EXPECT_EQ(b, c.b) << "effect " << c.type;
  }
  const int items[][2] = {{ITEM_RED, 41}, {ITEM_SCORE, 42}, {ITEM_RECHARGE, 43}};
  for (const auto& c : items) {
    SetUp();
    PaintSprite(c[1], false, 255, 255, 255);
    create_item(c[0], 32000, 18000, 0, 0);
    darw_item();
    int r, g, b;
    ReadRGB(g_screen, 320, 180, &r, &g, &b);
    EXPECT_EQ(r + g + b, 3 * 255) << "item " << c[0];
  }
}

// With a white font sheet every glyph is a full cell: the drawn box shows
// where each text starts and ends.
TEST_F(EnemyDrawTest, PopupTextsAndScorePlate) {
  FillSlot(SLOT_SHEET_MAIN, 2048, 1600, 255, 255, 255);
  struct TextCase {
    int type, plate_value, left, right;
  };
  const TextCase cases[] = {
      // Eight characters centred on x 320: cells from 248 to 248 + 7 * 18 + 31.
      {EFF_PLUS10, 0, 248, 405},
      {EFF_PLUS20, 0, 248, 405},
      {EFF_MINUS40, 0, 248, 405},
      // "+" centred on 320, then the number from 330 without leading zeros.
      {EFF_SCORE_PLATE, 0, 311, 361},
      {EFF_SCORE_PLATE, 100, 311, 397},
  };
  for (const TextCase& c : cases) {
    SDL_FillRect(g_screen, nullptr, 0);
    EnemyResetPlay();
    create_effect(c.type, 32000, 18000, 0, 0);
    effect[0].work_b = c.plate_value;
    darw_effect();
    int l, t, r, b;
    ASSERT_GT(DrawnBox(g_screen, &l, &t, &r, &b), 0);
    EXPECT_EQ(l, c.left) << "effect " << c.type;
    EXPECT_EQ(r, c.right) << "effect " << c.type;
    EXPECT_EQ(t, 172);
  }
}

}  // namespace
