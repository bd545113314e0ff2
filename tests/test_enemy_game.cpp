// Whole games: an invulnerable automatic pilot
// holds fire and closes in on the enemies one by one, from the first wave to the
// clear and the ending (ENDRESS: into the second lap), on every difficulty.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "act/act.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/item.h"
#include "act/object.h"
#include "act/player.h"
#include "frame/scene.h"
#include "headless/runner.h"
#include "save/gameflag.h"
#include "support/enemy_support.h"
#include "support/support.h"

namespace {

struct GameLog {
  int difficulty;
  int clear_frame = -1;   // first frame in the clear state
  int ending_frame = -1;  // first frame of the ending scene
  int lap_frame = -1;     // ENDRESS: first frame of the second lap
  int max_shots = 0;      // most enemy shots alive at once
  int bosses_seen = 0;    // distinct boss types met
  int boss_mask = 0;
  int red_mode_frame = -1;
  int stop_at = -1;  // frame after which the run is ended
  int base = 0;      // frames played before the current runner call
};

// The enemy the pilot goes for: a mid-boss or boss first, else the leftmost
// active enemy inside the field.
const CharctarBuffer* PilotTarget() {
  const CharctarBuffer* best = nullptr;
  for (const auto& e : enemy) {
    if (e.life <= 0 || e.delay != 0 || e.age == 0 || e.x > 66000) continue;
    bool big = e.type >= 4;
    if (!best) {
      best = &e;
      continue;
    }
    bool best_big = best->type >= 4;
    if (big != best_big) {
      if (big) best = &e;
    } else if (e.x < best->x) {
      best = &e;
    }
  }
  return best;
}

void PilotInput(int, RawInput* in, void*) {
  in->key[SDLK_z] = 1;
  if (g_scene != SCENE_ACT) return;
  const CharctarBuffer& p = player[0];
  // The mandara whenever it is ready: absorbed shots turn into counter-shots.
  if (p.work_a == 0) in->key[SDLK_x] = 1;
  const CharctarBuffer* t = PilotTarget();
  if (!t) {
    if (p.x > 15000) in->key[SDLK_LEFT] = 1;
    return;
  }
  // Close in to fire from point-blank range, just left of the target.
  int want_x = t->x - t->hit_w - 3000;
  if (want_x < 1000) want_x = 1000;
  if (p.x < want_x - 600) in->key[SDLK_RIGHT] = 1;
  if (p.x > want_x + 600) in->key[SDLK_LEFT] = 1;
  if (t->y < p.y - 600) in->key[SDLK_UP] = 1;
  if (t->y > p.y + 600) in->key[SDLK_DOWN] = 1;
}

void PilotAfter(int run_frame, void* user) {
  GameLog& log = *static_cast<GameLog*>(user);
  int frame = log.base + run_frame;
  if (g_scene == SCENE_ACT) {
    int shots = CountLive(eneshot, ENESHOT_MAX);
    if (shots > log.max_shots) log.max_shots = shots;
    for (const auto& e : enemy)
      if (e.life > 0 && e.type >= 6 && e.type <= 10 && !(log.boss_mask & (1 << e.type))) {
        log.boss_mask |= 1 << e.type;
        ++log.bosses_seen;
      }
    if (stage_info[SI_RED_MODE] && log.red_mode_frame < 0) log.red_mode_frame = frame;
    if (scene == ACT_CLEAR && log.clear_frame < 0) log.clear_frame = frame;
    if (stage_info[SI_LAP] >= 1 && log.lap_frame < 0) log.lap_frame = frame;
    // ENDRESS: play on into the second lap until its third wave is out.
    if (log.lap_frame >= 0 && stage_info[SI_WAVE] >= 3 && log.stop_at < 0) log.stop_at = frame;
  }
  if (g_scene == SCENE_ENDING && log.ending_frame < 0) {
    log.ending_frame = frame;
    log.stop_at = frame;
  }
  if (log.stop_at >= 0 && frame >= log.stop_at) SetScene(SCENE_NONE);
}

// The pilot as the input source of KeyInput, for the frames run outside the loop.
void PilotSource(RawInput* out, void* user) {
  memset(out, 0, sizeof(*out));
  PilotInput(0, out, user);
}

// Records the game's enemy side must never hold.
int BadRecords() {
  int bad = 0;
  for (const auto& e : enemy)
    if (e.life > 200 || (e.life > 0 && (e.type < 1 || e.type > 10))) ++bad;
  for (const auto& s : eneshot)
    if (s.life > 1) ++bad;
  for (const auto& i : item)
    if (i.life > 1 ||
        (i.life > 0 && i.type != ITEM_RED && i.type != ITEM_SCORE && i.type != ITEM_RECHARGE))
      ++bad;
  return bad;
}

class EnemyGameTest : public ::testing::TestWithParam<int> {};

// The play scene is entered and left through the real scene loop; the stages
// in between run as the loop's update and draw hooks without presenting each
// frame (drawn once every 16 frames), which keeps a game to a few seconds.
TEST_P(EnemyGameTest, PilotPlaysThroughTheStages) {
  ScopedCwd cwd(TESSAROON_RUN_DIR);
  ASSERT_EQ(HeadlessOpen(1, 32), 0);
  GameLog log;
  log.difficulty = GetParam();
  SetSaveDate(SAVE_DIFFICULTY, log.difficulty);
  for (int slot = SAVE_ENEMY_BULLET; slot <= SAVE_GAMEOVER; ++slot) SetSaveDate(slot, 0);
  g_DebugMuteki = 1;
  g_DebugDisp = 0;
  g_DebugKey = 0;

  HeadlessRun enter{SCENE_ACT, 1, PilotInput, PilotAfter, &log};
  int frames = RunHeadless(enter);
  ASSERT_EQ(g_scene, SCENE_ACT);
  const bool endless = log.difficulty == DIFF_ENDRESS;
  int bad = 0;
  SetInputSource(PilotSource, nullptr);
  for (; frames < 30000; ++frames) {
    KeyInput();
    act_main();
    if (frames % 16 == 0) act_draw();
    PilotAfter(frames - log.base, &log);
    bad += BadRecords() != 0;
    if (endless ? log.stop_at >= 0 : scene == ACT_CLEAR) break;
    if (g_scene_req != SCENE_ACT) break;
  }
  SetInputSource(nullptr, nullptr);
  if (!endless) {
    // The clear runs on in the loop until the ending takes over.
    HeadlessRun leave{-1, 400, PilotInput, PilotAfter, &log};
    log.base = ++frames;
    frames += RunHeadless(leave);
  }
  g_DebugMuteki = 0;

  EXPECT_LT(frames, 30000);
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(log.bosses_seen, 5);
  if (endless) {
    EXPECT_GE(log.lap_frame, 0);
    EXPECT_LT(log.clear_frame, 0);
    EXPECT_EQ(GetSaveDate(SAVE_CLEAR), 0);
  } else {
    EXPECT_GE(log.clear_frame, 0);
    EXPECT_GE(log.ending_frame, log.clear_frame + 180);
    EXPECT_LE(log.ending_frame, log.clear_frame + 182);
    EXPECT_EQ(GetSaveDate(SAVE_CLEAR), 1);
  }
  EXPECT_EQ(log.red_mode_frame >= 0, log.difficulty != DIFF_EASY);
  // The statistics the enemy side keeps.
  EXPECT_GT(GetSaveDate(SAVE_ENEMY_BULLET), 1000);
  EXPECT_GT(GetSaveDate(SAVE_OUT_BULLET), 0);
  EXPECT_LE(GetSaveDate(SAVE_OUT_BULLET), GetSaveDate(SAVE_ENEMY_BULLET));
  EXPECT_GE(GetSaveDate(SAVE_DEATH_ENEMY), 100);
  EXPECT_GE(GetSaveDate(SAVE_OUT_ENEMY), 0);
  EXPECT_GT(GetSaveDate(SAVE_PLAYER_SHOT), 0);
  EXPECT_EQ(GetSaveDate(SAVE_MISS), 0);
  EXPECT_EQ(GetSaveDate(SAVE_GAMEOVER), 0);
  EXPECT_GT(log.max_shots, 50);
  RecordProperty("frames", frames);
  RecordProperty("killed", GetSaveDate(SAVE_DEATH_ENEMY));
  HeadlessClose(0);
}

std::string DifficultyName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Easy", "Normal", "Hard", "Endress"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Difficulties, EnemyGameTest,
                         ::testing::Values(DIFF_EASY, DIFF_NORMAL, DIFF_HARD, DIFF_ENDRESS),
                         DifficultyName);

}  // namespace
