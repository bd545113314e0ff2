// Enemies: creation values by class, dormancy, movement patterns, the firing
// schedule, the field check, the lead aim and destruction with its rewards.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "act/act.h"
#include "act/attack.h"
#include "act/collision.h"
#include "act/dirmove.h"
#include "act/effect.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/object.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"
#include "support/enemy_support.h"

namespace {

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnemyResetPlay();
    g_DebugMuteki = 0;
    // The player far to the left.
    PlaceTestPlayer(10000, 18000);
  }
  // An active-at-once, motionless enemy in the middle of the field.
  int Spawn(int type, int x = 40000, int y = 18000) {
    create_enemy(type, x, y, 768, 0, 0, MOVE_NONE);
    for (int i = ENEMY_MAX - 1; i >= 0; --i)
      if (enemy[i].life > 0 && enemy[i].x == x && enemy[i].y == y && enemy[i].age == 0) return i;
    return -1;
  }
};

// Creation takes the first free record (a negative life frees one too) and
// starts it afresh where and as it was asked, with its class's toughness:
// the small enemies 1..3, the mid-bosses 4 and 5, the bosses 6..10; any
// other type is as tough as a small one and scores nothing.
TEST_F(EnemyTest, CreationStartsAFreeRecordAsItsClass) {
  const struct {
    int type, life, score;
  } cases[] = {{1, 10, 3}, {4, 80, 10}, {6, 200, 30}, {10, 200, 30}, {0, 10, 0}, {11, 10, 0}};
  for (const auto& c : cases) {
    EnemyResetPlay();
    enemy[0].life = 5;     // taken
    enemy[1].life = -3;    // free
    enemy[1].work_a = 77;  // and creation clears it
    create_enemy(c.type, 67000, 6400, 768, 1000, 40, 7);
    const CharctarBuffer& e = enemy[1];
    SCOPED_TRACE(c.type);
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.life, c.life);
    EXPECT_EQ(e.score, c.score);
    EXPECT_EQ(e.x, 67000);
    EXPECT_EQ(e.y, 6400);
    EXPECT_EQ(e.dir, 768);
    EXPECT_EQ(e.speed, 1000);
    EXPECT_EQ(e.delay, 40);
    EXPECT_EQ(e.sub_type, 7);
    EXPECT_EQ(e.burst_left, e.burst_len);
    EXPECT_EQ(e.work_a, 0);
    EXPECT_EQ(e.age, 0);
    EXPECT_EQ(enemy[0].life, 5);
  }
}

TEST_F(EnemyTest, FullPoolCreatesNothing) {
  for (auto& e : enemy) e.life = 1;
  create_enemy(1, 1, 2, 3, 4, 5, 6);
  for (const auto& e : enemy) EXPECT_EQ(e.type, 0);
}

TEST_F(EnemyTest, DormancyEndsInPassMaxDelayOne) {
  const int delays[][2] = {{0, 1}, {1, 1}, {2, 2}, {100, 100}};
  for (const auto& d : delays) {
    EnemyResetPlay();
    player[0].life = 120;
    create_enemy(ENEMY_MID1, 40000, 18000, 768, 500, d[0], MOVE_NONE);
    int active_in = 0;
    for (int pass = 1; pass <= 120 && !active_in; ++pass) {
      EnemyFrame();
      EXPECT_EQ(stage_info[SI_ENEMIES], 1);  // dormant enemies count too
      if (enemy[0].age == 1) {
        active_in = pass;
        EXPECT_EQ(stage_info[SI_BOSS_ACTIVE], 1);
        EXPECT_EQ(CountBoxes(COL_ENEMY), 2);
        EXPECT_EQ(enemy[0].x, 40000 - 500);
        EXPECT_EQ(enemy[0].delay, 0);
      } else {
        // Dormant: no move, no boxes, not counted as a boss.
        EXPECT_EQ(stage_info[SI_BOSS_ACTIVE], 0);
        EXPECT_EQ(CountBoxes(COL_ENEMY), 0);
        EXPECT_EQ(enemy[0].x, 40000);
        EXPECT_EQ(enemy[0].muteki, 10);
      }
    }
    EXPECT_EQ(active_in, d[1]) << "delay " << d[0];
  }
}

TEST_F(EnemyTest, TwoBoxesOuterThenInner) {
  int i = Spawn(ENEMY_BOSS3, 40000, 18000);
  EnemyFrame();
  const CollisionEntry& outer = collision[0];
  const CollisionEntry& inner = collision[1];
  EXPECT_EQ(outer.used, 1);
  EXPECT_EQ(outer.type, COL_ENEMY);
  EXPECT_EQ(outer.index, i);
  EXPECT_EQ(outer.w, 12800);
  EXPECT_EQ(outer.h, 8000);
  EXPECT_EQ(outer.flag, 1);
  EXPECT_EQ(outer.power, 100);
  EXPECT_EQ(inner.w, 6400);
  EXPECT_EQ(inner.h, 4000);
  EXPECT_EQ(inner.flag, 0);
  EXPECT_EQ(inner.x, 40000);
  EXPECT_EQ(inner.y, 18000);
}

struct MoveCase {
  int sub_type, x, speed, dir, frames;
  int speed_after, step_after, dir_after;  // dir_after -1: not checked
};

TEST_F(EnemyTest, MovementPatterns) {
  const MoveCase cases[] = {
      {MOVE_CREEP, 60000, 1000, 768, 29, 130, 0, 768},
      {MOVE_CREEP, 60000, 1000, 768, 30, 100, 0, 768},
      {MOVE_CREEP, 60000, 1000, 768, 31, 100, 0, 768},
      {MOVE_STOP, 40000, 60, 768, 3, 0, 0, 768},
      {MOVE_STOP, 40000, 60, 768, 9, 0, 0, 768},
      {MOVE_BRAKE_GO, 40000, 100, 768, 35, 0, 30, 768},
      {MOVE_BRAKE_GO, 40000, 100, 768, 36, 20, 30, 768},
      {MOVE_BRAKE_GO, 40000, 100, 768, 60, 300, 30, 768},
      {MOVE_TURN_RIGHT, 40000, 100, 768, 35, 0, 30, 768},
      {MOVE_TURN_RIGHT, 40000, 100, 768, 36, 20, 30, 784},
      {MOVE_TURN_LEFT, 40000, 100, 256, 36, 20, 30, 264},
      {MOVE_WANDER, 60000, 1000, 768, 1, 980, 0, -1},
      {MOVE_WANDER, 60000, 1000, 768, 45, 100, 0, -1},
      {MOVE_NONE, 40000, 300, 100, 5, 300, 0, 100},
  };
  for (const MoveCase& c : cases) {
    EnemyResetPlay();
    player[0].life = 120;
    player[0].x = 10000;
    player[0].y = 18000;
    create_enemy(ENEMY_SMALL1, c.x, 18000, c.dir, c.speed, 0, c.sub_type);
    for (int f = 0; f < c.frames; ++f) {
      EnemyFrame();
      ClearShots();
    }
    SCOPED_TRACE(testing::Message() << "pattern " << c.sub_type << " frames " << c.frames);
    EXPECT_EQ(enemy[0].speed, c.speed_after);
    EXPECT_EQ(enemy[0].move_step, c.step_after);
    if (c.dir_after >= 0) {
      EXPECT_EQ(enemy[0].dir, c.dir_after);
    }
  }
}

TEST_F(EnemyTest, WanderSteersToTheTargetThenPicksANewOne) {
  create_enemy(ENEMY_MID1, 72000, 19200, 768, 1000, 0, MOVE_WANDER);
  CharctarBuffer& e = enemy[0];
  int d = EndDirAddDir(PointDir(72000, 19200, 54000, 20000), 768, 8);
  EnemyFrame();
  EXPECT_EQ(e.dir, d);
  // Right on the target: a new one in 42000..61900 x 8000..27900, x drawn first.
  e.x = 54000;
  e.y = 20000;
  e.speed = 0;
  e.dir = 0;
  std::vector<int> r = PeekRand({200, 200});
  e.shot_wait = 100;  // no fire tick, so that only the wander draws
  EnemyFrame();
  EXPECT_EQ(e.target_x, r[0] * 100 + 42000);
  EXPECT_EQ(e.target_y, r[1] * 100 + 8000);
  // Within 3999 approximate units a new target is drawn; at 4000 not.
  const int cases[][2] = {{7998, 1}, {8000, 0}};
  for (const auto& c : cases) {
    e.target_x = 54000;
    e.target_y = 20000;
    e.x = 54000 + c[0];
    e.y = 20000;
    e.speed = 0;
    e.shot_wait = 100;
    uint32_t before = funcRandGetState();
    funcRand(4);
    if (c[1]) {
      funcRand(200);
      funcRand(200);
    }
    uint32_t after = funcRandGetState();
    funcRandSetState(before);
    EnemyFrame();
    EXPECT_EQ(funcRandGetState(), after) << c[0];
  }
}

TEST_F(EnemyTest, HomingEndsNearThePlayer) {
  // 128 px straight ahead is 64 approximate px: the homing goes on; at 127 it ends.
  const int cases[][2] = {{12800, 0}, {12700, 1}};
  for (const auto& c : cases) {
    EnemyResetPlay();
    player[0].life = 120;
    player[0].x = 20000;
    player[0].y = 18000;
    create_enemy(ENEMY_SMALL1, 20000 + c[0], 18000, 0, 0, 0, MOVE_HOMING);
    EnemyFrame();
    EXPECT_EQ(enemy[0].move_step, c[1]);
    EXPECT_EQ(enemy[0].dir, EndDirAddDir(768, 0, 8));
    enemy[0].x = 60000;  // far away again
    int dir_before = enemy[0].dir;
    EnemyFrame();
    if (c[1] == 1) {
      EXPECT_EQ(enemy[0].dir, dir_before);
    } else {
      EXPECT_NE(enemy[0].dir, dir_before);
    }
  }
}

struct ScheduleCase {
  int type, rank, interval, shots_per_tick;
};

TEST_F(EnemyTest, SmallEnemyFiringSchedule) {
  const ScheduleCase cases[] = {
      {1, 160, 70, 1},
      {1, 100, 130, 1},
      {2, 100, 230, 9},
      {3, 100, 180, 6},
      // Interval floor 2: the single burst of 100 ticks runs out.
      {1, 300, 2, 1},
  };
  for (const ScheduleCase& c : cases) {
    EnemyResetPlay();
    player[0].life = 120;
    player[0].x = 10000;
    player[0].y = 18000;
    g_Rank = c.rank;
    create_enemy(c.type, 50000, 18000, 768, 0, 0, MOVE_NONE);
    std::vector<int> ticks;
    for (int frame = 1; frame <= 700; ++frame) {
      move_delete_collision();
      move_enemy();
      int shots = static_cast<int>(LiveShots().size());
      if (shots) {
        ticks.push_back(enemy[0].age);
        EXPECT_EQ(shots, c.shots_per_tick) << "type " << c.type;
      }
      ClearShots();
    }
    std::vector<int> expect;
    for (int t = 8; t <= 599 && expect.size() < 100; t += c.interval) expect.push_back(t);
    EXPECT_EQ(ticks, expect) << "type " << c.type << " rank " << c.rank;
  }
}

TEST_F(EnemyTest, BossTicksEveryTwoFramesAndRestartsTheBurst) {
  int i = Spawn(ENEMY_BOSS2, 50000, 18000);
  std::vector<int> ticks;
  std::vector<int> left;
  int prev = enemy[i].burst_left;
  for (int frame = 1; frame <= 460; ++frame) {
    EnemyFrame();
    ClearShots();
    int now = enemy[i].burst_left;
    if (now < prev) {
      ticks.push_back(enemy[i].age);
      left.push_back(now);
    }
    prev = now;
  }
  ASSERT_GE(ticks.size(), 202u);
  EXPECT_EQ(ticks[0], 40);
  EXPECT_EQ(left[0], 199);
  EXPECT_EQ(ticks[199], 438);
  EXPECT_EQ(left[199], 0);
  EXPECT_EQ(ticks[200], 447);  // the new burst's first tick, 9 frames later
  EXPECT_EQ(left[200], 199);
  EXPECT_EQ(ticks[201], 449);
  for (int t = 1; t < 200; ++t) EXPECT_EQ(ticks[t] - ticks[t - 1], 2);
  EXPECT_EQ(enemy[i].burst_done, 1);
  EXPECT_EQ(enemy[i].burst_more, 9998);
}

TEST_F(EnemyTest, MutekiCountsDownBeforeTheCollisionPass) {
  int i = Spawn(ENEMY_SMALL1);
  for (int f = 1; f <= 10; ++f) {
    EnemyFrame();
    EXPECT_EQ(enemy[i].muteki, 10 - f);
  }
}

struct FieldCase {
  int x, y, state_before;
  bool alive;
  int state_after, out_stat;
};

TEST_F(EnemyTest, FieldCheckRemovesOnlyAfterBeingInside) {
  const FieldCase cases[] = {
      {70400, 18000, 0, true, 1, 0},   // exactly 64 px beyond: inside
      {70401, 18000, 0, true, 0, 0},   // outside, never inside: kept
      {70401, 18000, 1, false, 1, 1},  // outside after being inside: removed
      {-6400, 18000, 1, true, 1, 0},  {-6401, 18000, 1, false, 1, 1},
      {30000, 42401, 1, false, 1, 1}, {30000, -6401, 0, true, 0, 0},
  };
  for (const FieldCase& c : cases) {
    EnemyResetPlay();
    player[0].life = 120;
    create_enemy(ENEMY_SMALL1, c.x, c.y, 0, 0, 0, MOVE_NONE);
    enemy[0].state = c.state_before;
    EnemyFrame();
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " state " << c.state_before);
    EXPECT_EQ(enemy[0].life > 0, c.alive);
    EXPECT_EQ(enemy[0].state, c.state_after);
    EXPECT_EQ(GetSaveDate(SAVE_OUT_ENEMY), c.out_stat);
  }
}

TEST_F(EnemyTest, BossSpawnedBeyondTheMarginCountsOnceItComesIn) {
  create_enemy(ENEMY_BOSS1, 72000, 19200, 768, 1000, 0, MOVE_WANDER);
  int frames = 0;
  while (enemy[0].state == 0 && frames < 100) {
    EnemyFrame();
    ClearShots();
    ++frames;
    ASSERT_GT(enemy[0].life, 0);
  }
  EXPECT_EQ(enemy[0].state, 1);
  EXPECT_LE(enemy[0].x, 70400);
  EXPECT_GT(frames, 1);
  // And a small enemy spawned 30 px beyond the edge is inside at once.
  create_enemy(ENEMY_SMALL1, 67000, 6400, 768, 1000, 0, MOVE_CREEP);
  EnemyFrame();
  EXPECT_EQ(enemy[1].state, 1);
}

TEST_F(EnemyTest, LeadAimIgnoresAStillPlayerAndAFarOne) {
  int i = Spawn(ENEMY_SMALL1, 30000, 10000);
  player[0].x = 20000;
  player[0].y = 20000;
  for (int k = 0; k < 8; ++k) {
    prepare_enemy_aim();
    EXPECT_EQ(enemy_lead_aim(i), FigDir(30000, 10000));
  }
  // 500 px away and moving: straight aim all the same.
  for (auto& s : sakiyomi) s[0] = -300, s[1] = 200;
  player[0].x = 1000;
  enemy[i].x = 51000;
  enemy[i].y = 18000;
  player[0].y = 18000;
  for (int k = 0; k < 8; ++k) {
    prepare_enemy_aim();
    EXPECT_EQ(enemy_lead_aim(i), FigDir(51000, 18000));
  }
}

struct LeadCase {
  const char* name;
  int ex, ey, px, py, ax, ay;
  int tx, ty;  // the point the lead aim must point at
};

TEST_F(EnemyTest, LeadAimAtThePredictedPoint) {
  const LeadCase cases[] = {
      // dist 8000 -> t = 10: 11 frames ahead.
      {"near", 20000, 10000, 19500, 18000, 500, 0, 25000, 18000},
      // dist exactly 30000 still takes t = dist / 800 = 37.
      {"at 300 px", 40000, 30000, 21920, 6060, 80, -60, 24960, 3780},
      // dist 27244 -> t = 34; off the left edge.
      {"left edge", 20000, 10000, 2000, 30000, -500, 0, 0, 30000},
      {"right edge", 40000, 10000, 60000, 18000, 500, 100, 64000, 20800},
      {"top edge", 40000, 20000, 30000, 1000, 0, -300, 30000, 0},
      {"bottom edge", 40000, 20000, 30000, 35000, 0, 300, 30000, 36000},
      {"corner", 20000, 15000, 2000, 1000, -500, -500, 0, 0},
  };
  for (const LeadCase& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    int i = Spawn(ENEMY_SMALL1, c.ex, c.ey);
    player[0].x = c.px;
    player[0].y = c.py;
    for (auto& s : sakiyomi) s[0] = c.ax, s[1] = c.ay;
    prepare_enemy_aim();
    EXPECT_EQ(g_AimAvgX, c.ax);
    EXPECT_EQ(g_AimAvgY, c.ay);
    int lead = PointDir(c.ex, c.ey, c.tx, c.ty);
    int direct = FigDir(c.ex, c.ey);
    ASSERT_NE(lead, direct);
    AdvanceRandUntil(4, 1);
    EXPECT_EQ(enemy_lead_aim(i), lead);
    AdvanceRandUntil(4, 0);
    EXPECT_EQ(enemy_lead_aim(i), direct);
  }
}

TEST_F(EnemyTest, AverageMotionTruncatesTowardZero) {
  sakiyomi[0][0] = -59;
  sakiyomi[0][1] = 59;
  prepare_enemy_aim();
  EXPECT_EQ(g_AimAvgX, -1);
  EXPECT_EQ(g_AimAvgY, 1);
  EXPECT_EQ(g_AimSpeedDiv, 2);
  stage_info[SI_RED_MODE] = 1;
  prepare_enemy_aim();
  EXPECT_EQ(g_AimSpeedDiv, 1);
}

TEST_F(EnemyTest, OneRandomDrawPerActiveEnemyAndFrame) {
  create_enemy(ENEMY_SMALL1, 60000, 6400, 768, 1000, 0, MOVE_CREEP);
  create_enemy(ENEMY_SMALL2, 60000, 12800, 768, 1000, 0, MOVE_CREEP);
  create_enemy(ENEMY_SMALL3, 60000, 19200, 768, 1000, 50, MOVE_CREEP);  // dormant
  create_enemy(ENEMY_SMALL1, 60000, 25600, 768, 1000, 0, MOVE_CREEP);
  uint32_t before = funcRandGetState();
  for (int k = 0; k < 3; ++k) funcRand(4);
  uint32_t expect = funcRandGetState();
  funcRandSetState(before);
  move_enemy();
  EXPECT_EQ(funcRandGetState(), expect);
}

TEST_F(EnemyTest, SmokePuffOnAFireTick) {
  int i = Spawn(ENEMY_SMALL1, 50000, 18000);
  for (int f = 0; f < 7; ++f) EnemyFrame();
  ClearShots();
  // The 8th frame draws the lead aim's funcRand(4), then the puff's 1-in-100
  // test and, on 0, its offsets (x first) and its two arguments.
  for (int guard = 0; guard < 100000 && PeekRand({4, 100})[1] != 0; ++guard) funcRand(4);
  std::vector<int> r = PeekRand({4, 100, 1200, 1200, 20, 100});
  ASSERT_EQ(r[1], 0);
  move_delete_collision();
  move_enemy();
  ASSERT_EQ(CountType(effect, EFFECT_MAX, EFF_SMOKE), 1);
  int smoke = 0;
  while (effect[smoke].type != EFF_SMOKE) ++smoke;
  EXPECT_EQ(effect[smoke].x, 50000 + r[2] + 1600);
  EXPECT_EQ(effect[smoke].y, 18000 - r[3] - 1600);
  EXPECT_EQ(effect[smoke].dir, r[4] + 220);
  EXPECT_EQ(effect[smoke].speed, r[5] + 50);
  EXPECT_EQ(enemy[i].shot_wait, 130);
  EXPECT_EQ(enemy[i].burst_left, 99);
}

// ---- Damage and destruction -------------------------------------------------

class EnemyDamageTest : public EnemyTest {
 protected:
  static void SetUpTestSuite() { sound_ok = EnemyOpenSilentSound(); }
  static void TearDownTestSuite() { EnemyCloseSilentSound(); }
  void SetUp() override {
    EnemyTest::SetUp();
    if (sound_ok) soundStopSeAll();
    player[0].y = 24000;
    player[0].score = 0;
  }
  // Kills enemy i with one hit from a player shot of the given shot type.
  void HitWithShot(int i, int shot_type) {
    plyshot[0] = CharctarBuffer{};
    plyshot[0].life = 1;
    plyshot[0].sub_type = shot_type;
    plyshot[0].power = 1;
    plyshot[0].x = enemy[i].x;
    plyshot[0].y = enemy[i].y;
    plyshot[0].hit_w = 3200;
    plyshot[0].hit_h = 1600;
    SetEnemyDamege(EntryOf(COL_ENEMY, i, enemy[i]), EntryOf(COL_PLYSHOT, 0, plyshot[0]));
  }
  static bool sound_ok;
};
bool EnemyDamageTest::sound_ok = false;

struct KillCase {
  int type;
  int se;  // -1 none, -2 the small enemies' 2 or 3
  int shake, clear_timer, bonus, next_wave, score;
  std::map<int, int> effects;  // effect type -> count
};

TEST_F(EnemyDamageTest, DestructionByClass) {
  ASSERT_TRUE(sound_ok);
  const std::map<int, int> small = {{6, 1}, {4, 4}, {3, 4}, {7, 2}};
  const std::map<int, int> mid = {{12, 1}, {5, 2}, {4, 16}, {3, 16}, {10, 1}};
  const std::map<int, int> boss = {{13, 1}, {5, 4}, {6, 4}, {4, 64}, {3, 64}, {10, 1}};
  const KillCase cases[] = {
      {1, -2, 0, 0, 0, 0, 3, small},
      {2, -2, 0, 0, 0, 1, 3, small},
      {3, -2, 0, 0, 0, 0, 3, small},
      {4, SE_BOM3, 30, 10, 10, 1, 10, mid},
      {5, SE_BOM3, 30, 10, 10, 1, 10, mid},
      {6, SE_BOSS_DEAD, 40, 10, 20, 1, 30, boss},
      {10, SE_BOSS_DEAD, 40, 10, 20, 1, 30, boss},
      {11, -1, 0, 0, 0, 0, 0, {}},
  };
  for (const KillCase& c : cases) {
    SetUp();
    SCOPED_TRACE(c.type);
    int i = Spawn(c.type);
    enemy[i].muteki = 0;
    enemy[i].life = 1;
    // The red item draws its speed first; a small enemy then draws its sound.
    std::vector<int> r = PeekRand({100, 2});
    HitWithShot(i, SHOT_NORMAL);
    EXPECT_EQ(enemy[i].life, 0);
    int se = c.se == -2 ? SE_BOM1 + r[1] : c.se;
    for (int id = 0; id <= SE_SELECT; ++id) EXPECT_EQ(SoundTagged(id), id == se) << "se " << id;
    EXPECT_EQ(g_Shake, c.shake);
    EXPECT_EQ(Bullet_ClaerTimer, c.clear_timer);
    EXPECT_EQ(Bullet_ClaerItem, 0);
    EXPECT_EQ(player[0].life, 120 + c.bonus);
    EXPECT_EQ(stage_info[SI_NEXT_WAVE], c.next_wave);
    EXPECT_EQ(player[0].score, c.score);
    EXPECT_EQ(GetSaveDate(SAVE_DEATH_ENEMY), 1);
    // One red item where the enemy was.
    EXPECT_EQ(CountLive(item, ITEM_MAX), 1);
    EXPECT_EQ(item[0].type, ITEM_RED);
    EXPECT_EQ(item[0].x, 40000);
    EXPECT_EQ(item[0].y, 18000);
    std::map<int, int> seen;
    for (const auto& e : effect)
      if (e.life > 0) seen[e.type] += 1;
    EXPECT_EQ(seen, c.effects);
    for (const auto& e : effect) {
      if (e.life <= 0 || (e.type != EFF_PLUS10 && e.type != EFF_PLUS20)) continue;
      EXPECT_EQ(e.x, 10000);
      EXPECT_EQ(e.y, 24000 - 4000);
      EXPECT_EQ(e.dir, 0);
      EXPECT_EQ(e.speed, 300);
    }
  }
}

struct EffSeen {
  int type, x, y, dir, speed;
  bool operator==(const EffSeen& o) const {
    return type == o.type && x == o.x && y == o.y && dir == o.dir && speed == o.speed;
  }
};

// The explosion of an enemy of this class at (x, y), drawn from the generator
// in the order the pieces are made: the point (x, then y), then the piece's
// direction and speed; a spark pair puts a shard on its piece's point.
std::vector<EffSeen> ExpectedExplosion(int type, int x, int y) {
  std::vector<EffSeen> out;
  auto piece = [&](int t, int px, int py) {
    int d = funcRand(10);
    int v = funcRand(500);
    out.push_back({t, px, py, d + 763, v + 1500});
  };
  auto spread = [&](int t, int count, int s, bool pair) {
    for (int k = 0; k < count; ++k) {
      int ox = funcRand(s);
      int oy = funcRand(s);
      int px = x + ox * 100 - s * 50, py = y + oy * 100 - s * 50;
      piece(t, px, py);
      if (pair) {
        int d = funcRand(1024);
        int v = funcRand(10);
        out.push_back({3, px, py, d, v * 100});
      }
    }
  };
  auto smoke = [&]() {
    int d = funcRand(20);
    int v = funcRand(100);
    out.push_back({10, x, y, d + 270, v + 50});
  };
  if (type <= 3) {
    funcRand(2);  // the sound
    piece(6, x, y);
    spread(4, 4, 64, true);
    spread(7, 2, 64, false);
  } else if (type <= 5) {
    out.push_back({12, player[0].x, player[0].y - 4000, 0, 300});
    spread(5, 2, 64, false);
    spread(4, 16, 128, true);
    smoke();
  } else {
    out.push_back({13, player[0].x, player[0].y - 4000, 0, 300});
    spread(5, 4, 256, false);
    spread(6, 4, 256, false);
    spread(4, 64, 256, true);
    smoke();
  }
  return out;
}

TEST_F(EnemyDamageTest, ExplosionSpreadAndArgumentsInDrawOrder) {
  for (int type : {1, 3, 4, 5, 6, 9}) {
    SetUp();
    SCOPED_TRACE(type);
    int i = Spawn(type, 40000, 18000);
    enemy[i].muteki = 0;
    enemy[i].life = 1;
    uint32_t before = funcRandGetState();
    int item_speed = funcRand(100);  // the red item is made first
    std::vector<EffSeen> expect = ExpectedExplosion(type, 40000, 18000);
    uint32_t after = funcRandGetState();
    funcRandSetState(before);
    HitWithShot(i, SHOT_NORMAL);
    EXPECT_EQ(funcRandGetState(), after);  // no draw more, none less
    EXPECT_EQ(item[0].speed, 200 + item_speed);
    std::vector<EffSeen> seen;
    for (const auto& e : effect)
      if (e.life > 0) seen.push_back({e.type, e.x, e.y, e.dir, e.speed});
    EXPECT_EQ(seen, expect);
  }
}

TEST_F(EnemyDamageTest, CounterShotDropsScoreItemsAndClearsIntoScore) {
  const int gauges[][2] = {{100, 6}, {0, 1}, {39, 2}};
  for (const auto& g : gauges) {
    SetUp();
    g_Rank_Red = g[0];
    int n = g[1];
    int i = Spawn(ENEMY_MID1, 40000, 18000);
    enemy[i].muteki = 0;
    enemy[i].life = 1;
    std::vector<int> ranges;
    for (int k = 0; k < n; ++k) ranges.insert(ranges.end(), {16 * n, 16 * n, 100});
    std::vector<int> r = PeekRand(ranges);
    HitWithShot(i, SHOT_COUNTER);
    ASSERT_EQ(CountLive(item, ITEM_MAX), n);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(item[k].type, ITEM_SCORE);
      EXPECT_EQ(item[k].x, 40000 + (r[3 * k] - 8 * n) * 100);
      EXPECT_EQ(item[k].y, 18000 + (r[3 * k + 1] - 8 * n) * 100);
      EXPECT_GE(item[k].x, 40000 - 8 * n * 100);
      EXPECT_LT(item[k].x, 40000 + 8 * n * 100);
    }
    EXPECT_EQ(Bullet_ClaerTimer, 10);
    EXPECT_EQ(Bullet_ClaerItem, ITEM_SCORE);
  }
  // Enemy bullets cancelled in the next passes turn into score items.
  for (auto& it : item) it = CharctarBuffer{};
  create_eneshot(0, 30000, 10000, 256, 0);
  create_eneshot(0, 31000, 10000, 256, 0);
  move_eneshot();
  EXPECT_EQ(CountType(item, ITEM_MAX, ITEM_SCORE), 2);
  EXPECT_EQ(Bullet_ClaerTimer, 9);
}

TEST_F(EnemyDamageTest, SmallEnemyKilledByCounterShotClearsNothing) {
  int i = Spawn(ENEMY_SMALL2);
  enemy[i].muteki = 0;
  enemy[i].life = 1;
  HitWithShot(i, SHOT_COUNTER);
  EXPECT_EQ(CountType(item, ITEM_MAX, ITEM_SCORE), 1);
  EXPECT_EQ(Bullet_ClaerTimer, 0);
  EXPECT_EQ(stage_info[SI_NEXT_WAVE], 1);
}

TEST_F(EnemyDamageTest, IgnoredWhileInvulnerableOrDead) {
  const int cases[][2] = {{1, 5}, {0, 0}, {0, -3}};  // muteki, life
  for (const auto& c : cases) {
    SetUp();
    int i = Spawn(ENEMY_BOSS1);
    enemy[i].muteki = c[0];
    enemy[i].life = c[1];
    HitWithShot(i, SHOT_NORMAL);
    EXPECT_EQ(enemy[i].life, c[1]);
    EXPECT_EQ(player[0].score, 0);
    EXPECT_EQ(CountLive(item, ITEM_MAX), 0);
    EXPECT_EQ(CountLive(effect, EFFECT_MAX), 0);
    EXPECT_EQ(GetSaveDate(SAVE_DEATH_ENEMY), 0);
    EXPECT_EQ(g_Shake, 0);
  }
  // Alive after the hit: only the life changes.
  int i = Spawn(ENEMY_BOSS1);
  enemy[i].muteki = 0;
  HitWithShot(i, SHOT_NORMAL);
  EXPECT_EQ(enemy[i].life, 199);
  EXPECT_EQ(GetSaveDate(SAVE_DEATH_ENEMY), 0);
}

// A shot still in flight after the game is over can fell a mid-boss or boss:
// it still counts and scores, but gives no time to a clock that has run out.
TEST_F(EnemyDamageTest, NoTimeBonusOnceTheGameIsOver) {
  for (int type : {ENEMY_MID1, ENEMY_BOSS1}) {
    SetUp();
    scene = ACT_END;
    player[0].life = 0;
    int i = Spawn(type);
    enemy[i].muteki = 0;
    enemy[i].life = 1;
    HitWithShot(i, SHOT_NORMAL);
    EXPECT_LE(enemy[i].life, 0);
    EXPECT_EQ(player[0].life, 0) << type;
    EXPECT_EQ(GetSaveDate(SAVE_DEATH_ENEMY), 1);
    for (int e = 0; e < EFFECT_MAX; ++e) {
      if (effect[e].life > 0) {
        EXPECT_NE(effect[e].type, type == ENEMY_MID1 ? EFF_PLUS10 : EFF_PLUS20);
      }
    }
  }
  scene = ACT_MAIN;
}

struct ContactCase {
  bool by_shot;
  int dx;
  int life_after;
};

TEST_F(EnemyDamageTest, BoxesInTheCollisionPass) {
  g_DebugMuteki = 1;
  const ContactCase cases[] = {
      {true, 0, 8},      // inside the inner box: both boxes hit
      {true, 3000, 9},   // only the outer ring
      {true, 4000, 10},  // edges touching only
      {false, 0, 9},     // the player's body counts against the inner box only
      {false, 2000, 10},
  };
  for (const ContactCase& c : cases) {
    SetUp();
    g_DebugMuteki = 1;
    int i = Spawn(ENEMY_SMALL1, 40000, 18000);
    enemy[i].muteki = 1;  // expires in this frame's pass, before the collision pass
    move_delete_collision();
    move_enemy();
    ClearShots();
    if (c.by_shot) {
      plyshot[0] = CharctarBuffer{};
      plyshot[0].life = 1;
      plyshot[0].sub_type = SHOT_NORMAL;
      plyshot[0].age = 20;
      set_collision(COL_PLYSHOT, 0, 40000 + c.dx, 18000, 3200, 1600, 0, 1);
    } else {
      player[0].muteki = 0;
      set_collision(COL_PLAYER, 0, 40000 + c.dx, 18000, 1600, 1600, 1, 1);
    }
    move_collision();
    SCOPED_TRACE(testing::Message() << (c.by_shot ? "shot" : "player") << " dx " << c.dx);
    EXPECT_EQ(enemy[i].life, c.life_after);
  }
  g_DebugMuteki = 0;
}

}  // namespace
