// Whole games through the real scene loop: the play scene as the player meets it.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>

#include "act/act.h"
#include "act/object.h"
#include "frame/scene.h"
#include "headless/runner.h"
#include "save/gameflag.h"
#include "support/frame_support.h"

namespace {

struct Script {
  // Frame ranges [from, to) with keys held.
  struct Hold {
    int from, to;
    SDLKey key;
  };
  Hold holds[8];
  int hold_count = 0;
  int title_frame = -1;  // first frame after which the title is the scene
  int act_frames = 0;    // frames presented in the play scene
  int clock = 0;         // if set, the player's clock after the first frame
};

// Sets the script's held keys.
void SetHolds(Script* s, std::initializer_list<Script::Hold> holds) {
  s->hold_count = 0;
  for (const Script::Hold& h : holds)
    if (s->hold_count < 8) s->holds[s->hold_count++] = h;
}

void Input(int frame, RawInput* in, void* user) {
  const Script* s = static_cast<const Script*>(user);
  for (int i = 0; i < s->hold_count; ++i) {
    const Script::Hold& h = s->holds[i];
    if (frame >= h.from && frame < h.to) in->key[h.key] = 1;
  }
}

void After(int frame, void* user) {
  Script* s = static_cast<Script*>(user);
  if (g_scene == SCENE_ACT) s->act_frames++;
  if (frame == 0 && s->clock > 0) player[0].life = s->clock;
  if (s->title_frame < 0 && g_scene == SCENE_TITLE) s->title_frame = frame;
}

class ActRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(HeadlessOpen(1, 32), 0); }
  void TearDown() override { HeadlessClose(0); }
  Sandbox sandbox_;
};

TEST_F(ActRun, PauseAndReturnToTitle) {
  Script s;
  SetHolds(&s, {{0, 200, SDLK_RIGHT}, {200, 201, SDLK_v}, {203, 204, SDLK_UP}, {206, 207, SDLK_z}});
  HeadlessRun run = {SCENE_ACT, 220, Input, After, &s};
  EXPECT_EQ(RunHeadless(run), 220);
  EXPECT_EQ(g_scene, SCENE_TITLE);
  EXPECT_EQ(s.title_frame, 207) << "the title takes over the frame after the choice";
  EXPECT_GT(player[0].x, 10000) << "the player moved right while playing";
  EXPECT_EQ(GetSaveDate(SAVE_HISCORE_EASY + 1), 0) << "no score stored on leaving";
}

// Firing all game long at NORMAL with a short clock: the clock runs out, the
// game-over sequence runs its 180 frames, the title returns and the score is
// the high score.
TEST_F(ActRun, GameOverReturnsToTitleAndStoresTheScore) {
  SetSaveDate(SAVE_DIFFICULTY, DIFF_NORMAL);
  Script s;
  SetHolds(&s, {{0, 2000, SDLK_z}});
  s.clock = 4;
  HeadlessRun run = {SCENE_ACT, 2000, Input, After, &s};
  RunHeadless(run);
  ASSERT_GE(s.title_frame, 0) << "the game never ended";
  EXPECT_LE(s.title_frame, 1 + 4 * 60 + 1 + 181) << "at most four seconds and the sequence";
  EXPECT_EQ(GetSaveDate(SAVE_GAMEOVER), 1);
  EXPECT_GT(player[0].score, 0);
  EXPECT_EQ(GetSaveDate(SAVE_HISCORE_EASY + 1), player[0].score);
  EXPECT_EQ(stage_info[SI_END_TIMER], 180);
  EXPECT_EQ(player[0].life, 0);
  EXPECT_GT(GetSaveDate(SAVE_PLAYER_SHOT), 0);
}

}  // namespace
