// The stage script: five stages of five waves. Each wave is a short list of
// rows (type, y, delay); the other columns follow from the enemy's class.
#include "act/stage.h"

#include <cstring>

#include "act/act.h"
#include "act/enemy.h"

EneAttach ene_attach[ENE_ATTACH_NUM] = {};
int g_AttachIndex = 0;

enum {
  STAGE_NUM = 5,
  WAVE_NUM = 5,
  WAVE_ROWS_MAX = 6,
  ROW_MIDBOSS = -1,  // the stage's mid-boss type
  ROW_BOSS = -2,     // the stage's boss type
};

struct WaveRow {
  int type;  // enemy type, or ROW_MIDBOSS / ROW_BOSS
  int y;
  int delay;
};

// Waves 0..4, the same in every stage but for the mid-boss and boss types.
static const WaveRow kWaves[WAVE_NUM][WAVE_ROWS_MAX] = {
    {{1, 6400, 0}, {1, 12800, 20}, {1, 19200, 40}, {1, 25600, 60}, {2, 32000, 80}},
    {{2, 6400, 80}, {1, 12800, 60}, {1, 19200, 40}, {1, 25600, 20}, {1, 32000, 0}},
    {{1, 6400, 80},
     {1, 12800, 40},
     {1, 19200, 0},
     {1, 25600, 20},
     {1, 32000, 60},
     {ROW_MIDBOSS, 19200, 100}},
    {{1, 19200, 0}, {1, 19200, 40}, {3, 6400, 80}, {3, 32000, 80}, {2, 19200, 100}},
    {{ROW_BOSS, 19200, 0}},
};
static const int kMidBoss[STAGE_NUM] = {4, 5, 4, 5, 4};
static const int kBoss[STAGE_NUM] = {6, 7, 8, 9, 10};

// Columns shared by every row, by class: small enemies start 30 px beyond the
// right edge and creep; mid-bosses and bosses start 80 px beyond it and wander.
enum {
  ROW_DIR = 768,
  ROW_SPEED = 1000,
  ROW_COUNT = 1,
  ROW_STEP = 30,
  SMALL_X = 67000,
  SMALL_MOVE = MOVE_CREEP,
  LARGE_X = 72000,
  LARGE_MOVE = MOVE_WANDER,
};

// Appends one row to the spawn list.
void set_attach_data(int ene_type, int ene_dir, int ene_speed, int ene_x, int ene_y, int ene_delay,
                     int ene_move, int ene_count, int ene_step) {
  if (g_AttachIndex < 0 || g_AttachIndex >= ENE_ATTACH_NUM) return;
  ene_attach[g_AttachIndex] = EneAttach{ene_type,  ene_dir,  ene_speed, ene_x,   ene_y,
                                        ene_delay, ene_move, ene_count, ene_step};
  g_AttachIndex++;
}

// Loads the rows of (stage, wave), always closed by one empty row.
void create_enemy_attach(int stage, int wave) {
  g_AttachIndex = 0;
  std::memset(ene_attach, 0, sizeof(ene_attach));
  if (stage >= 0 && stage < STAGE_NUM && wave >= 0 && wave < WAVE_NUM) {
    for (int r = 0; r < WAVE_ROWS_MAX; ++r) {
      const WaveRow& row = kWaves[wave][r];
      if (row.type == 0) break;
      int type = row.type;
      if (type == ROW_MIDBOSS) type = kMidBoss[stage];
      if (type == ROW_BOSS) type = kBoss[stage];
      const bool small = type <= ENEMY_SMALL3;
      set_attach_data(type, ROW_DIR, ROW_SPEED, small ? SMALL_X : LARGE_X, row.y, row.delay,
                      small ? SMALL_MOVE : LARGE_MOVE, ROW_COUNT, ROW_STEP);
    }
  }
  set_attach_data(0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Turns every row into enemies; each row but those of type 2 gains one copy
// per 20 points of the red gauge, the copies ene_step frames apart.
void spawn_enemy_attach() {
  for (int i = 0; i < ENE_ATTACH_NUM; ++i) {
    const EneAttach& a = ene_attach[i];
    int n = a.ene_count;
    if (a.ene_type != ENEMY_SMALL2) n += g_Rank_Red / 20;
    if (a.ene_type == 0 || n <= 0) continue;
    for (int k = 0; k < n; ++k) {
      create_enemy(a.ene_type, a.ene_x, a.ene_y, a.ene_dir, a.ene_speed,
                   a.ene_delay + k * a.ene_step, a.ene_move);
    }
  }
}
