// The stage script and how a wave's rows become enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "act/act.h"
#include "act/collision.h"
#include "act/enemy.h"
#include "act/object.h"
#include "act/stage.h"
#include "support/act_support.h"

namespace {

using ActStage = ActTest;

TEST_F(ActStage, OutOfRangeWavesAreEmpty) {
  for (auto sw : {std::pair<int, int>{5, 0}, {0, 5}, {-1, 0}, {0, -1}}) {
    create_enemy_attach(sw.first, sw.second);
    EXPECT_EQ(g_AttachIndex, 1);
    for (int i = 0; i < ENE_ATTACH_NUM; ++i) {
      ASSERT_EQ(ene_attach[i].ene_type, 0);
      ASSERT_EQ(ene_attach[i].ene_step, 0);
    }
  }
}

std::vector<EneAttach> Wave(int stage, int wave) {
  create_enemy_attach(stage, wave);
  std::vector<EneAttach> rows;
  for (int i = 0; i < ENE_ATTACH_NUM && ene_attach[i].ene_type != 0; ++i)
    rows.push_back(ene_attach[i]);
  // One empty row closes every wave.
  EXPECT_EQ(g_AttachIndex, static_cast<int>(rows.size()) + 1) << stage << "/" << wave;
  return rows;
}

bool IsBoss(int type) {
  return type >= ENEMY_BOSS1;
}
bool IsMidBoss(int type) {
  return type == ENEMY_MID1 || type == ENEMY_MID2;
}

// The later stages fly the first stage's waves, row for row, each with bosses
// of its own: the mid-bosses take turns, and no two stages share a boss.
TEST_F(ActStage, EveryStageFliesTheFirstStagesWavesWithItsOwnBosses) {
  std::vector<int> bosses;
  for (int stage = 0; stage < 5; ++stage) {
    for (int wave = 0; wave < 5; ++wave) {
      const std::vector<EneAttach> first = Wave(0, wave), rows = Wave(stage, wave);
      ASSERT_EQ(rows.size(), first.size()) << stage << "/" << wave;
      for (size_t r = 0; r < rows.size(); ++r) {
        EneAttach a = rows[r], b = first[r];
        const bool boss = IsBoss(a.ene_type) || IsMidBoss(a.ene_type);
        EXPECT_EQ(boss, IsBoss(b.ene_type) || IsMidBoss(b.ene_type)) << stage << "/" << wave;
        if (IsMidBoss(a.ene_type)) {
          EXPECT_EQ(a.ene_type, stage % 2 ? ENEMY_MID2 : ENEMY_MID1) << stage;
        }
        if (IsBoss(a.ene_type)) bosses.push_back(a.ene_type);
        if (boss) a.ene_type = b.ene_type;
        EXPECT_EQ(0, std::memcmp(&a, &b, sizeof(a))) << stage << "/" << wave << " row " << r;
      }
    }
  }
  EXPECT_EQ(bosses,
            (std::vector<int>{ENEMY_BOSS1, ENEMY_BOSS2, ENEMY_BOSS3, ENEMY_BOSS4, ENEMY_BOSS5}));
}

// Every wave holds an enemy whose fall brings the next wave on (a type 2, a
// mid-boss or a boss); the stage ends with its boss alone, and the mid-boss
// comes after the rest of its wave.
TEST_F(ActStage, EveryWaveHoldsTheEnemyThatBringsTheNext) {
  for (int stage = 0; stage < 5; ++stage)
    for (int wave = 0; wave < 5; ++wave) {
      const std::vector<EneAttach> rows = Wave(stage, wave);
      int openers = 0, last_small = -1, mid_delay = -1;
      for (const EneAttach& a : rows) {
        openers += a.ene_type == ENEMY_SMALL2 || a.ene_type >= ENEMY_MID1;
        if (IsMidBoss(a.ene_type)) mid_delay = a.ene_delay;
        if (a.ene_type <= ENEMY_SMALL3) last_small = std::max(last_small, a.ene_delay);
      }
      EXPECT_GE(openers, 1) << stage << "/" << wave;
      if (mid_delay >= 0) {
        EXPECT_GT(mid_delay, last_small) << stage << "/" << wave;
      }
      if (wave == 4) {
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(IsBoss(rows[0].ene_type));
      } else {
        for (const EneAttach& a : rows) EXPECT_FALSE(IsBoss(a.ene_type)) << stage << "/" << wave;
      }
    }
}

// Spawned and left to move, every enemy of every wave comes in from beyond
// the right edge, heading left, and is inside the field within five seconds;
// the small ones creep in, the mid-bosses and bosses wander.
TEST_F(ActStage, EveryWaveComesInFromTheRight) {
  for (int stage = 0; stage < 5; ++stage)
    for (int wave = 0; wave < 5; ++wave) {
      for (auto& e : enemy) e = CharctarBuffer{};
      create_enemy_attach(stage, wave);
      spawn_enemy_attach();
      int spawned = 0;
      for (const CharctarBuffer& e : enemy) {
        if (e.life <= 0) continue;
        ++spawned;
        EXPECT_GT(e.x, getMapWidth()) << stage << "/" << wave;
        EXPECT_EQ(e.dir, 768) << stage << "/" << wave;
        EXPECT_EQ(e.sub_type, e.type <= ENEMY_SMALL3 ? MOVE_CREEP : MOVE_WANDER);
      }
      EXPECT_GT(spawned, 0) << stage << "/" << wave;
      for (int frame = 0; frame < 300; ++frame) {
        move_delete_collision();
        move_enemy();
      }
      for (const CharctarBuffer& e : enemy) {
        if (e.life > 0) {
          EXPECT_EQ(e.state, 1) << stage << "/" << wave << " type " << e.type;
        }
      }
    }
}

TEST_F(ActStage, RedGaugeAddsCopiesExceptToTypeTwo) {
  g_Rank_Red = 45;
  create_enemy_attach(0, 3);
  spawn_enemy_attach();
  // Rows (1, d 0), (1, d 40), (3, d 80), (3, d 80) spawn 3 each, 30 frames
  // apart; the type-2 row (d 100) spawns one.
  const struct {
    int type, delay;
  } expect[] = {{1, 0},   {1, 30},  {1, 60}, {1, 40},  {1, 70},  {1, 100}, {3, 80},
                {3, 110}, {3, 140}, {3, 80}, {3, 110}, {3, 140}, {2, 100}};
  for (size_t i = 0; i < sizeof(expect) / sizeof(expect[0]); ++i) {
    EXPECT_EQ(enemy[i].type, expect[i].type) << i;
    EXPECT_EQ(enemy[i].delay, expect[i].delay) << i;
  }
  EXPECT_EQ(enemy[13].life, 0);
}

TEST_F(ActStage, FullGaugeSpawnsSixBosses) {
  g_Rank_Red = 100;
  create_enemy_attach(2, 4);
  spawn_enemy_attach();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(enemy[i].type, 8) << i;
    EXPECT_EQ(enemy[i].delay, 30 * i) << i;
    EXPECT_EQ(enemy[i].x, 72000);
  }
  EXPECT_EQ(enemy[6].life, 0);
}

TEST_F(ActStage, SetAttachDataAppendsInArgumentOrder) {
  create_enemy_attach(9, 9);
  g_AttachIndex = 3;
  set_attach_data(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const EneAttach& a = ene_attach[3];
  EXPECT_EQ(g_AttachIndex, 4);
  const int words[9] = {a.ene_type,  a.ene_dir,  a.ene_speed, a.ene_x,   a.ene_y,
                        a.ene_delay, a.ene_move, a.ene_count, a.ene_step};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(words[k], k + 1);
  // A full table takes no further row.
  g_AttachIndex = ENE_ATTACH_NUM;
  set_attach_data(1, 1, 1, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(g_AttachIndex, ENE_ATTACH_NUM);
}

}  // namespace
