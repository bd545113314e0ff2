// The stage script and how a wave's rows become enemies.
#include <gtest/gtest.h>

#include <vector>

#include "act/act.h"
#include "act/object.h"
#include "act/stage.h"
#include "support/act_support.h"

namespace {

using ActStage = ActTest;

struct Row {
  int type, y, delay;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (int i = 0; i < ENE_ATTACH_NUM && ene_attach[i].ene_type != 0; ++i) {
    rows.push_back({ene_attach[i].ene_type, ene_attach[i].ene_y, ene_attach[i].ene_delay});
  }
  return rows;
}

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

TEST_F(ActStage, EveryStageHasTheSameWavesButItsBosses) {
  const int midboss[5] = {4, 5, 4, 5, 4};
  for (int stage = 0; stage < 5; ++stage) {
    const std::vector<std::vector<Row>> waves = {
        {{1, 6400, 0}, {1, 12800, 20}, {1, 19200, 40}, {1, 25600, 60}, {2, 32000, 80}},
        {{2, 6400, 80}, {1, 12800, 60}, {1, 19200, 40}, {1, 25600, 20}, {1, 32000, 0}},
        {{1, 6400, 80},
         {1, 12800, 40},
         {1, 19200, 0},
         {1, 25600, 20},
         {1, 32000, 60},
         {midboss[stage], 19200, 100}},
        {{1, 19200, 0}, {1, 19200, 40}, {3, 6400, 80}, {3, 32000, 80}, {2, 19200, 100}},
        {{6 + stage, 19200, 0}},
    };
    for (int wave = 0; wave < 5; ++wave) {
      create_enemy_attach(stage, wave);
      const std::vector<Row> rows = Rows();
      ASSERT_EQ(rows.size(), waves[wave].size()) << stage << "/" << wave;
      EXPECT_EQ(g_AttachIndex, static_cast<int>(rows.size()) + 1);
      for (size_t r = 0; r < rows.size(); ++r) {
        const EneAttach& a = ene_attach[r];
        EXPECT_EQ(a.ene_type, waves[wave][r].type) << stage << "/" << wave << "/" << r;
        EXPECT_EQ(a.ene_y, waves[wave][r].y);
        EXPECT_EQ(a.ene_delay, waves[wave][r].delay);
        const bool small = a.ene_type <= 3;
        EXPECT_EQ(a.ene_x, small ? 67000 : 72000);
        EXPECT_EQ(a.ene_move, small ? 7 : 6);
        EXPECT_EQ(a.ene_dir, 768);
        EXPECT_EQ(a.ene_speed, 1000);
        EXPECT_EQ(a.ene_count, 1);
        EXPECT_EQ(a.ene_step, 30);
      }
    }
  }
  create_enemy_attach(3, 2);
  EXPECT_EQ(ene_attach[5].ene_type, 5);
  EXPECT_EQ(ene_attach[5].ene_x, 72000);
  EXPECT_EQ(ene_attach[5].ene_move, 6);
  EXPECT_EQ(ene_attach[6].ene_type, 0);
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
