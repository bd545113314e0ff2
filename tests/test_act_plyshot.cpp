// Player shots: flight, leaving the field, hits and recharge items.
#include <gtest/gtest.h>

#include <cstring>

#include "act/collision.h"
#include "act/object.h"
#include "act/plyshot.h"
#include "save/gameflag.h"
#include "support/act_support.h"

namespace {

// Tests of single shots: they create shots, run move_plyshot or call the hit handler
// SetplyshotDamege directly, and then count what appeared in the pools.
class ActPlyshot : public ActTest {
 protected:
  // Counts the live records of a pool, of one type or, with the default -1, of all types.
  int CountLive(const CharctarBuffer* pool, int n, int type = -1) {
    int c = 0;
    for (int i = 0; i < n; ++i) {
      if (pool[i].life > 0 && (type < 0 || pool[i].type == type)) ++c;
    }
    return c;
  }
  // Builds the entry that move_plyshot registers for shot i, so the handler can be called without
  // a collision pass. Unlike the player's, the shot's hit_w and hit_h go in undoubled.
  CollisionEntry ShotEntry(int i) {
    const CharctarBuffer& s = plyshot[i];
    return {1, COL_PLYSHOT, i, s.x, s.y, s.hit_w, s.hit_h, 0, s.power};
  }
  // The last field is the power, which the handler takes off the shot's life: a new shot with life
  // 1 ends at -99.
  const CollisionEntry enemy_box_ = {1, COL_ENEMY, 0, 0, 0, 2400, 2400, 0, 100};
};

TEST_F(ActPlyshot, CreationAndFlight) {
  const int stat = GetSaveDate(SAVE_PLAYER_SHOT);
  create_plyshot(SHOT_NORMAL, 20000, 10000, 256, 2000);
  const CharctarBuffer& s = plyshot[0];
  EXPECT_EQ(s.life, 1);
  EXPECT_EQ(s.power, 1);
  EXPECT_EQ(s.margin, 32);
  EXPECT_EQ(s.hit_w, 3200);
  EXPECT_EQ(s.hit_h, 1600);
  EXPECT_EQ(s.sub_type, SHOT_NORMAL);
  EXPECT_EQ(GetSaveDate(SAVE_PLAYER_SHOT) - stat, 1);
  EXPECT_EQ(CountLive(effect, EFFECT_MAX, EFF_PLY_FLASH), 1);

  // The table is emptied first so that the shot's box becomes collision[0].
  move_delete_collision();
  move_plyshot();
  EXPECT_EQ(s.x, 22000);
  EXPECT_EQ(s.age, 1);
  EXPECT_EQ(stage_info[SI_PLYSHOTS], 1);
  // The box holds the position after the move, 20000 + 2000, so hits are judged where the shot has
  // arrived.
  const CollisionEntry box = {1, COL_PLYSHOT, 0, 22000, 10000, 3200, 1600, 0, 1};
  EXPECT_EQ(std::memcmp(&collision[0], &box, sizeof(box)), 0);
}

// The right edge is at 64000 and the margin 32 px, so a shot is out beyond 67200: 65300 + 2000 =
// 67300 leaves, 65200 + 2000 = 67200 stays. A leaving shot loses its life but keeps its box and
// its place in the live count for that frame.
TEST_F(ActPlyshot, LeavingTheFieldIsCountedAndStillRegistersOnce) {
  create_plyshot(SHOT_NORMAL, 66600, 10000, 256, 2000);  // 46 px out after the move
  create_plyshot(SHOT_NORMAL, 65300, 10000, 256, 2000);  // 33 px out
  const int out = GetSaveDate(SAVE_OUT_SHOT);
  move_delete_collision();
  move_plyshot();
  EXPECT_EQ(plyshot[0].life, 0);
  EXPECT_EQ(plyshot[1].life, 0);
  EXPECT_EQ(GetSaveDate(SAVE_OUT_SHOT) - out, 2);
  EXPECT_EQ(collision[0].used, 1);
  EXPECT_EQ(collision[1].used, 1);
  EXPECT_EQ(stage_info[SI_PLYSHOTS], 2);

  create_plyshot(SHOT_NORMAL, 65200, 10000, 256, 2000);  // exactly 32 px out: still inside
  // The new shot took record 0, freed by the pass above, so plyshot[0] is now the one at the
  // limit.
  move_plyshot();
  EXPECT_EQ(plyshot[0].life, 1);
  EXPECT_EQ(GetSaveDate(SAVE_OUT_SHOT) - out, 2);
}

// The item comes only from a normal shot younger than 15 frames, that is, from a hit at close
// range; the spark comes whatever the type or age.
TEST_F(ActPlyshot, YoungNormalShotsDropARechargeItem) {
  struct Case {
    int type, age, items;
  } cases[] = {
      {SHOT_NORMAL, 1, 1}, {SHOT_NORMAL, 14, 1}, {SHOT_NORMAL, 15, 0}, {SHOT_COUNTER, 1, 0}};
  for (const Case& c : cases) {
    // Items and effects are cleared for each case, since the counts below are totals over the
    // whole pool.
    for (CharctarBuffer& r : item) r.life = 0;
    for (CharctarBuffer& r : effect) r.life = 0;
    create_plyshot(c.type, 30000, 10000, 256, 2000);
    plyshot[0].age = c.age;
    SetplyshotDamege(ShotEntry(0), enemy_box_);
    EXPECT_LE(plyshot[0].life, 0);
    EXPECT_EQ(CountLive(item, ITEM_MAX, ITEM_RECHARGE), c.items) << c.type << " " << c.age;
    EXPECT_EQ(CountLive(effect, EFFECT_MAX, EFF_SPARK), 1);
    plyshot[0].life = 0;
  }
}

// The handler does not ask whether the shot is already spent. Two boxes touched in one frame each
// take 100, so life goes 1, -99, -199, and each hit gives its own item and spark.
TEST_F(ActPlyshot, AUsedUpShotHitsAgainForEveryFurtherBox) {
  create_plyshot(SHOT_NORMAL, 30000, 10000, 256, 2000);
  plyshot[0].age = 3;
  SetplyshotDamege(ShotEntry(0), enemy_box_);
  SetplyshotDamege(ShotEntry(0), enemy_box_);
  EXPECT_EQ(plyshot[0].life, 1 - 200);
  EXPECT_EQ(CountLive(item, ITEM_MAX, ITEM_RECHARGE), 2);
  EXPECT_EQ(CountLive(effect, EFFECT_MAX, EFF_SPARK), 2);

  // A shot that survives the damage makes no spark.
  create_plyshot(SHOT_NORMAL, 30000, 10000, 256, 2000);
  // With life 500 the hit leaves 400, and the spark count stays at the 2 from before.
  plyshot[0].life = 500;
  SetplyshotDamege(ShotEntry(0), enemy_box_);
  EXPECT_EQ(plyshot[0].life, 400);
  EXPECT_EQ(CountLive(effect, EFFECT_MAX, EFF_SPARK), 2);
}

TEST_F(ActPlyshot, FullPoolCreatesNothingAndFreedRecordsComeBackFirst) {
  for (int i = 0; i < PLYSHOT_MAX; ++i) create_plyshot(SHOT_NORMAL, 100 * i, 100, 256, 0);
  // Taken after the pool is full, so that any change below would come from the refused shot: it
  // must neither count in the statistics nor flash.
  const int stat = GetSaveDate(SAVE_PLAYER_SHOT);
  const int flashes = CountLive(effect, EFFECT_MAX, EFF_PLY_FLASH);
  create_plyshot(SHOT_NORMAL, 1, 1, 256, 0);
  EXPECT_EQ(GetSaveDate(SAVE_PLAYER_SHOT), stat);
  EXPECT_EQ(CountLive(effect, EFFECT_MAX, EFF_PLY_FLASH), flashes);
  plyshot[40].life = 0;
  // A negative life is as free as 0. Of the two free records the lower one, 7, is taken, although
  // 40 was freed first.
  plyshot[7].life = -5;
  create_plyshot(SHOT_NORMAL, 1, 2, 256, 0);
  EXPECT_EQ(plyshot[7].y, 2);
  EXPECT_EQ(plyshot[7].age, 0);
  EXPECT_EQ(plyshot[40].life, 0);
}

// The search shortcut of the game's pools, on its own: records freed through
// record_freed come back lowest first, a record taken but given no life is
// taken again, a full pool stays full; a record freed behind its back is
// missed, and the checking mode the tests run in finds it and counts it.
TEST_F(ActPlyshot, PoolSearchShortcut) {
  // Puts the checking mode back when the test ends, even if an ASSERT returns early; otherwise
  // later tests would run without it.
  struct Restore {
    ~Restore() { g_CheckRecordHints = true; }
  } restore;
  g_CheckRecordHints = false;
  // The lives below are cleared directly, without record_freed, so the shortcut has to start
  // afresh to find record 0.
  reset_record_hints();
  for (int i = 0; i < PLYSHOT_MAX; ++i) plyshot[i].life = 0;
  CharctarBuffer* first = new_record(plyshot, PLYSHOT_MAX);
  EXPECT_EQ(first, &plyshot[0]);
  EXPECT_EQ(new_record(plyshot, PLYSHOT_MAX), first);
  for (int i = 0; i < PLYSHOT_MAX; ++i) {
    CharctarBuffer* r = new_record(plyshot, PLYSHOT_MAX);
    ASSERT_EQ(r, &plyshot[i]);
    r->life = 1;
  }
  EXPECT_EQ(new_record(plyshot, PLYSHOT_MAX), nullptr);
  // Freed highest first, to show that the order of return follows the index and not the order of
  // freeing.
  for (int i : {90, 12}) {
    plyshot[i].life = 0;
    record_freed(&plyshot[i]);
  }
  for (int i : {12, 90}) {
    CharctarBuffer* r = new_record(plyshot, PLYSHOT_MAX);
    ASSERT_EQ(r, &plyshot[i]);
    r->life = 1;
  }
  EXPECT_EQ(new_record(plyshot, PLYSHOT_MAX), nullptr);

  // No record_freed here: the shortcut still takes the pool for full and returns nullptr, although
  // record 3 is free.
  plyshot[3].life = 0;
  EXPECT_EQ(new_record(plyshot, PLYSHOT_MAX), nullptr);
  // With checking on, the same search finds record 3 and adds one to the misses.
  g_CheckRecordHints = true;
  const int misses = g_RecordHintMisses;
  EXPECT_EQ(new_record(plyshot, PLYSHOT_MAX), &plyshot[3]);
  EXPECT_EQ(g_RecordHintMisses, misses + 1);
}

}  // namespace
