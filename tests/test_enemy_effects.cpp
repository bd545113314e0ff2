// Effects and items: lifetimes, the pop-ups' and score plate's motion and
// count, the red spark's flight, and the items' toss, homing and pick-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "act/act.h"
#include "act/collision.h"
#include "act/dirmove.h"
#include "act/effect.h"
#include "act/item.h"
#include "act/object.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "support/enemy_support.h"

namespace {

// Exercises the effect and item pools by creating entries, stepping them one frame per move call
// and comparing their raw fields. Positions and speeds are in hundredths of a pixel. The effect,
// item and player arrays, the red gauge and the plate block counter are globals, so table-driven
// tests call SetUp again for each row, which makes the next entry land in slot 0. Item tests clear
// the collision boxes before each move_item, because that pass registers a fresh box. Pick-ups are
// mostly tested by calling SetItemDamege directly; the last test goes through the real collision
// pass.
class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnemyResetPlay();
    // Later expectations rely on this spot: pick-ups happen at 10000, 24000, and the homing cases
    // place items level with it.
    PlaceTestPlayer(10000, 24000);
  }
  // Frames an effect lives: passes of move_effect until its life runs out.
  static int Lifetime(int index) {
    int frames = 0;
    // The cap stops an effect that never dies from hanging the test; the count of 10000 then fails
    // the caller's check.
    while (effect[index].life > 0 && frames < 10000) {
      move_effect();
      ++frames;
    }
    return frames;
  }
};

TEST_F(EffectTest, LifetimesAndMargins) {
  const int cases[][3] = {
      // type, lifetime, margin
      {0, 2, 32},   {1, 2, 32},    {2, 9, 32},    {3, 40, 16},   {4, 12, 40},
      {5, 16, 40},  {6, 8, 40},    {7, 8, 40},    {8, 40, 16},   {10, 66, 32},
      {11, 31, 32}, {12, 120, 32}, {13, 120, 32}, {14, 120, 32}, {15, 80, 32},
  };
  for (const auto& c : cases) {
    SetUp();
    // Speed 0 keeps the effect in mid-map, so only its lifetime can end it, not the map margin.
    create_effect(c[0], 32000, 18000, 0, 0);
    EXPECT_EQ(effect[0].life, 1);
    EXPECT_EQ(effect[0].power, 1);
    EXPECT_EQ(effect[0].margin, c[2]) << "type " << c[0];
    EXPECT_EQ(Lifetime(0), c[1]) << "type " << c[0];
  }
}

TEST_F(EffectTest, AnimationStepsThroughItsFrames) {
  create_effect(EFF_SHARD, 32000, 18000, 0, 0);
  std::vector<int> frames;
  for (int f = 0; f < 6; ++f) {
    // The frame is read before the move, so the list starts with the state at creation and each
    // picture shows twice.
    frames.push_back(effect[0].anim);
    move_effect();
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 2, 2}));
}

TEST_F(EffectTest, StraightMotionAndTheMapMargin) {
  create_effect(EFF_BURST_A, 32000, 18000, 256, 1500);
  move_effect();
  EXPECT_EQ(effect[0].x, 33500);
  EXPECT_EQ(effect[0].age, 1);
  // 40 px beyond the right edge is still inside; one unit more is not.
  create_effect(EFF_BURST_A, 64000 + 4000 - 100, 18000, 256, 100);
  // The first burst still holds slot 0, so these two take slots 1 and 2. One step brings them to
  // 67900 + 100 = 68000, exactly on the limit, and to 68001, just past it.
  create_effect(EFF_BURST_A, 64000 + 4000, 18000, 256, 1);
  move_effect();
  EXPECT_EQ(effect[1].life, 1);
  EXPECT_EQ(effect[2].life, 0);
}

TEST_F(EffectTest, TimePopupRisesThirtyFramesThenStands) {
  create_effect(EFF_PLUS10, 32000, 20000, 0, 300);
  std::vector<int> ys;
  for (int f = 0; f < 119; ++f) {
    move_effect();
    ys.push_back(effect[0].y);
  }
  // 300 + 290 + ... + 10 = 4650 in 30 frames, then still.
  EXPECT_EQ(ys[29], 20000 - 4650);
  // y grows downwards, so a smaller value is higher. This is the 29th step, of only 20 units, and
  // shows the rise has not stopped early.
  EXPECT_LT(ys[28], ys[27]);
  EXPECT_EQ(ys[118], ys[29]);
  EXPECT_EQ(effect[0].life, 1);
  move_effect();
  EXPECT_EQ(effect[0].life, 0);
}

TEST_F(EffectTest, ScorePlateCountsUpToTheGauge) {
  // The step is a twentieth of the gauge, but at least 1. 100 climbs by 5 and is full after 20
  // frames; 10 climbs by 1 and then holds; 39 also climbs by 1 and has only reached 30 when the
  // loop ends; 0 stays at 0.
  const int gauges[] = {100, 10, 0, 39};
  for (int g : gauges) {
    SetUp();
    g_Rank_Red = g;
    create_effect(EFF_SCORE_PLATE, 30000, 20000, 900, 200);
    std::vector<int> shown = {effect[0].work_b};
    for (int f = 0; f < 30; ++f) {
      move_effect();
      shown.push_back(effect[0].work_b);
    }
    g_Rank_Red = 0;  // the target was fixed at creation
    std::vector<int> expect;
    int step = g / 20 ? g / 20 : 1;
    // Builds 31 values, the one at creation plus one per move. The last step is cut to the gauge,
    // so the count never overshoots.
    for (int f = 0, v = 0; f <= 30; ++f, v = v + step < g ? v + step : g) expect.push_back(v);
    EXPECT_EQ(shown, expect) << "gauge " << g;
    EXPECT_EQ(effect[0].work_a, g);
  }
  SetUp();
  g_Rank_Red = 100;
  create_effect(EFF_SCORE_PLATE, 30000, 20000, 900, 200);
  for (int f = 0; f < 3; ++f) move_effect();
  EXPECT_EQ(effect[0].work_b, 15);
  EXPECT_EQ(effect[0].speed, 197);  // slows by 1 per frame
}

TEST_F(EffectTest, ScorePlateBlockLastsThreeFrames) {
  create_effect(EFF_SCORE_PLATE, 30000, 20000, 900, 200);
  EXPECT_EQ(g_ScoerPlateInter, 3);
  create_effect(EFF_SCORE_PLATE, 30000, 20000, 900, 200);
  EXPECT_EQ(CountType(effect, EFFECT_MAX, EFF_SCORE_PLATE), 1);
  create_effect(EFF_SPARK, 1, 1, 0, 0);  // other effects are not blocked
  EXPECT_EQ(CountType(effect, EFFECT_MAX, EFF_SPARK), 1);
  std::vector<int> made;
  // The counter goes 3, 2, 1, 0, so requests after the first and second moves are refused and the
  // third succeeds. Refused requests must not restart the count, or the third would fail as well.
  for (int f = 1; f <= 3; ++f) {
    move_effect();
    int before = CountType(effect, EFFECT_MAX, EFF_SCORE_PLATE);
    create_effect(EFF_SCORE_PLATE, 30000, 20000, 900, 200);
    made.push_back(CountType(effect, EFFECT_MAX, EFF_SCORE_PLATE) - before);
  }
  EXPECT_EQ(made, (std::vector<int>{0, 0, 1}));
  // More moves than the count needs, to show that it stops at 0 and does not go negative.
  for (int f = 0; f < 5; ++f) move_effect();
  EXPECT_EQ(g_ScoerPlateInter, 0);
}

TEST_F(EffectTest, RedSparkFliesToTheGaugeCorner) {
  create_effect(EFF_RED_SPARK, 10000, 24000, 0, 0);
  EXPECT_EQ(effect[0].anim_max, 0);
  int frames = Lifetime(0);
  EXPECT_GT(frames, 5);
  EXPECT_LT(frames, 200);
  EXPECT_LE(abs(effect[0].x / 100 - 640), 64);
  EXPECT_LE(abs(effect[0].y / 100 - 360), 64);
  EXPECT_LE(effect[0].speed, 3000);
  // Arrival: within 31 approximate px of the corner.
  const int arrive[][2] = {{62, 0}, {64, 1}};  // px left of the corner, still alive
  for (const auto& c : arrive) {
    SetUp();
    create_effect(EFF_RED_SPARK, (640 - c[0]) * 100, 36000, 0, 0);
    move_effect();
    EXPECT_EQ(effect[0].life, c[1]) << c[0];
  }
  // Long flights end only on arrival.
  SetUp();
  // Starts in the opposite corner, for a long flight. From speed 0 to 1200 in 60 frames is a gain
  // of 20 per frame on average.
  create_effect(EFF_RED_SPARK, 100, 100, 256, 0);
  for (int f = 0; f < 60; ++f) move_effect();
  EXPECT_EQ(effect[0].speed, 1200);
}

TEST_F(EffectTest, FullPoolDropsEffects) {
  // With no free slot the plate is dropped, and the block counter must stay 0; otherwise a plate
  // nobody saw would hold back the next one.
  for (auto& e : effect) e.life = 1;
  create_effect(EFF_SCORE_PLATE, 1, 1, 0, 0);
  EXPECT_EQ(g_ScoerPlateInter, 0);
}

// ---- Items -------------------------------------------------------------------

class ItemTest : public EffectTest {};

TEST_F(ItemTest, CreationTossesLeft) {
  // Must come before create_item, which adds this same random number to the base speed of 200.
  std::vector<int> r = PeekRand({100});
  // Occupies slot 0, so the new item has to go to slot 1.
  item[0].life = 1;
  create_item(ITEM_RED, 30000, 20000, 0, 0);
  const CharctarBuffer& it = item[1];
  EXPECT_EQ(it.life, 1);
  EXPECT_EQ(it.type, ITEM_RED);
  EXPECT_EQ(it.speed, 200 + r[0]);
  EXPECT_EQ(it.dir, 768);
  EXPECT_EQ(it.work_a, -400);
  EXPECT_EQ(it.margin, 128);
  EXPECT_EQ(it.hit_w, 3200);
  EXPECT_EQ(it.hit_h, 3200);
  EXPECT_EQ(it.power, 0);
  EXPECT_EQ(it.state, 0);
}

TEST_F(ItemTest, TossRisesThenFallsAndDrifts) {
  player[0].x = 64000;  // far enough never to draw the item
  player[0].y = 0;
  create_item(ITEM_SCORE, 30000, 20000, 0, 0);
  int speed = item[0].speed;
  std::vector<int> ys;
  for (int f = 0; f < 3; ++f) {
    move_delete_collision();
    move_item();
    ys.push_back(item[0].y);
  }
  // work_a, the vertical speed, starts at -400 and gains 10 before it is applied, so the first
  // step is 390 and each later one is 10 shorter.
  EXPECT_EQ(ys, (std::vector<int>{20000 - 390, 20000 - 390 - 380, 20000 - 390 - 380 - 370}));
  EXPECT_EQ(item[0].x, 30000 - 3 * speed);
  EXPECT_EQ(item[0].age, 3);
  ASSERT_EQ(CountBoxes(COL_ITEM), 1);
  EXPECT_EQ(collision[0].flag, 1);
  EXPECT_EQ(collision[0].w, 3200);
  // Uncollected, it falls out at the bottom.
  int f = 0;
  while (item[0].life > 0 && f < 1000) {
    move_delete_collision();
    move_item();
    ++f;
  }
  EXPECT_EQ(item[0].life, 0);
  // The map is 36000 high and the item's margin is 128 px, so it lives until it is past 48800.
  EXPECT_GT(item[0].y, 36000 + 12800);
}

TEST_F(ItemTest, HomingStartsAfterThirtyFramesWithin255) {
  struct Case {
    int dx_px;  // straight right of the player: approximate distance dx / 2
    bool homes;
  };
  // Halved, 510 px gives 255, still in range, while 512 px gives 256, just outside. At 0 the item
  // lies on the player but is not picked up, since move_collision is not called here.
  const Case cases[] = {{510, true}, {512, false}, {0, true}};
  for (const Case& c : cases) {
    SetUp();
    create_item(ITEM_RED, player[0].x + c.dx_px * 100, player[0].y, 0, 0);
    CharctarBuffer& it = item[0];
    // Held in place so that only the age decides.
    for (int f = 0; f < 31; ++f) {
      it.speed = 0;
      it.dir = 768;
      // The pass adds 10 first, so the vertical step becomes 0 and the item stays level with the
      // player.
      it.work_a = -10;
      it.y = player[0].y;
      it.x = player[0].x + c.dx_px * 100;
      // Taken before the move, which raises the age. The ages run from 0 to 30, so only the last
      // pass may start the homing.
      int age = it.age;
      move_delete_collision();
      move_item();
      EXPECT_EQ(it.state == 2, c.homes && age >= 30) << "dx " << c.dx_px << " age " << age;
    }
  }
  // Homing: aimed at the player, speeding up to 16 px per frame, and for good.
  SetUp();
  create_item(ITEM_RED, 40000, 24000, 0, 0);
  item[0].state = 2;
  item[0].speed = 500;
  move_delete_collision();
  move_item();
  EXPECT_EQ(item[0].x, 39500);
  EXPECT_EQ(item[0].dir, FigDir(39500, 24000));
  // The move uses the old speed of 500, then 400 is added. The three frames below give 1300, then
  // 1600 instead of 1700, then 1600 again.
  EXPECT_EQ(item[0].speed, 900);
  player[0].x = 60000;
  for (int f = 0; f < 3; ++f) {
    move_delete_collision();
    move_item();
  }
  EXPECT_EQ(item[0].state, 2);
  EXPECT_EQ(item[0].speed, 1600);
}

TEST_F(ItemTest, ItemsFallWhenTheClockIsOut) {
  create_item(ITEM_SCORE, 30000, 20000, 0, 0);
  create_item(ITEM_RED, 31000, 20000, 0, 0);
  // One item is still tossed and the other already homing; both must drop straight down once the
  // player's life is 0.
  item[1].state = 2;
  player[0].life = 0;
  move_delete_collision();
  move_item();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(item[i].state, 3);
    EXPECT_EQ(item[i].dir, 512);
  }
  int y = item[0].y;
  move_delete_collision();
  move_item();
  EXPECT_GT(item[0].y, y);
}

TEST_F(ItemTest, PickUpByType) {
  // Red item: the spark flies from the player; +2, or +5 in red mode.
  const int red[][3] = {{0, 0, 2}, {1, 0, 5}, {0, 39, 41}, {1, 98, 100}};
  for (const auto& c : red) {
    SetUp();
    stage_info[SI_RED_MODE] = c[0];
    g_Rank_Red = c[1];
    create_item(ITEM_RED, 10000, 24000, 0, 0);
    SetItemDamege(EntryOf(COL_ITEM, 0, item[0]), EntryOf(COL_PLAYER, 0, player[0]));
    EXPECT_EQ(item[0].life, 0);
    EXPECT_EQ(g_Rank_Red, c[2]);
    ASSERT_EQ(CountType(effect, EFFECT_MAX, EFF_RED_SPARK), 1);
    EXPECT_EQ(effect[0].x, 10000);
    EXPECT_EQ(effect[0].y, 24000);
  }
  // Score item: the gauge's worth, with a plate; paid even when no plate can appear.
  const int score[][2] = {{60, 1}, {0, 1}};
  for (const auto& c : score) {
    SetUp();
    g_Rank_Red = c[0];
    player[0].score = 7;
    create_item(ITEM_SCORE, 10000, 24000, 0, 0);
    create_item(ITEM_SCORE, 10000, 24000, 0, 0);
    SetItemDamege(EntryOf(COL_ITEM, 0, item[0]), EntryOf(COL_PLAYER, 0, player[0]));
    // The second pick-up falls within the first plate's block, so there is one plate but two
    // payments: with the gauge at 60 the score is 7 + 120 = 127.
    SetItemDamege(EntryOf(COL_ITEM, 1, item[1]), EntryOf(COL_PLAYER, 0, player[0]));
    EXPECT_EQ(player[0].score, 7 + 2 * c[0]);
    ASSERT_EQ(CountType(effect, EFFECT_MAX, EFF_SCORE_PLATE), c[1]);
    EXPECT_EQ(effect[0].x, 10000 - 4000);
    EXPECT_EQ(effect[0].y, 24000 - 2000);
    EXPECT_EQ(effect[0].dir, 900);
    EXPECT_EQ(effect[0].speed, 200);
    EXPECT_EQ(effect[0].work_b, 0);
  }
  // Recharge item: the mandara cooldown shortens by 2, never below 2.
  const int recharge[][2] = {{3, 2}, {4, 2}, {10, 8}, {180, 178}, {2, 2}, {1, 1}, {0, 0}};
  for (const auto& c : recharge) {
    SetUp();
    player[0].work_a = c[0];
    create_item(ITEM_RECHARGE, 10000, 24000, 0, 0);
    SetItemDamege(EntryOf(COL_ITEM, 0, item[0]), EntryOf(COL_PLAYER, 0, player[0]));
    EXPECT_EQ(player[0].work_a, c[1]) << "cooldown " << c[0];
    EXPECT_EQ(CountLive(effect, EFFECT_MAX), 0);
  }
}

TEST_F(ItemTest, PickedUpOnlyOnce) {
  g_Rank_Red = 30;
  create_item(ITEM_SCORE, 10000, 24000, 0, 0);
  // Both entries are built before the first pick-up, so the second call gets the same data as the
  // first. Only the item's own state can stop it from paying 60.
  CollisionEntry self = EntryOf(COL_ITEM, 0, item[0]);
  CollisionEntry other = EntryOf(COL_PLAYER, 0, player[0]);
  SetItemDamege(self, other);
  SetItemDamege(self, other);
  EXPECT_EQ(player[0].score, 30);
}

TEST_F(ItemTest, PickedUpThroughTheCollisionPassOnFirstTouch) {
  create_item(ITEM_RED, 10000, 24000, 0, 0);  // right on the player, age 0
  move_delete_collision();
  // The player's box is registered by hand, after the clearing that would remove it and before
  // move_collision pairs it with the box move_item adds.
  set_collision(COL_PLAYER, 0, player[0].x, player[0].y, 1600, 1600, 1, 1);
  move_item();
  move_collision();
  EXPECT_EQ(item[0].life, 0);
  EXPECT_EQ(g_Rank_Red, 2);
}

}  // namespace
