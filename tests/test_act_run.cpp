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

// The window-system event and the quit flag a case raises at one frame each,
// and a hit stop it starts.
struct Happenings {
  Script keys;
  int event_frame = -1;
  SDL_Event event{};
  int quit_frame = -1;     // the frame at which the quit signals' flag goes up
  int hitstop_frame = -1;  // after this frame a hit stop of 20 frames begins
};

void HappeningsInput(int frame, RawInput* in, void* user) {
  Happenings* h = static_cast<Happenings*>(user);
  Input(frame, in, &h->keys);
  if (frame == h->event_frame) SDL_PushEvent(&h->event);
  if (frame == h->quit_frame) g_QuitRequest = 1;
}
void HappeningsAfter(int frame, void* user) {
  Happenings* h = static_cast<Happenings*>(user);
  After(frame, &h->keys);
  if (frame == h->hitstop_frame) set_HitStop(20);
}

SDL_Event ActiveEvent(int gain, int state) {
  SDL_Event ev{};
  ev.type = SDL_ACTIVEEVENT;
  ev.active.gain = (Uint8)gain;
  ev.active.state = (Uint8)state;
  return ev;
}

// Losing the input focus or being minimised pauses a running game exactly
// as the pause button does; other changes of the window, other states and
// other scenes are left alone, and a loss no running game took is forgotten.
TEST_F(ActRun, FocusLossPausesARunningGame) {
  struct Case {
    const char* name;
    int start_scene;
    SDL_Event event;
    std::initializer_list<Script::Hold> holds;
    int hitstop_frame;
    int want_state;
  };
  const SDL_Event lost = ActiveEvent(0, SDL_APPINPUTFOCUS);
  const Case cases[] = {
      {"focus lost", SCENE_ACT, lost, {{0, 60, SDLK_z}}, -1, ACT_PAUSE},
      {"minimised", SCENE_ACT, ActiveEvent(0, SDL_APPACTIVE), {}, -1, ACT_PAUSE},
      {"focus and visibility lost",
       SCENE_ACT,
       ActiveEvent(0, SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS),
       {},
       -1,
       ACT_PAUSE},
      {"pointer left", SCENE_ACT, ActiveEvent(0, SDL_APPMOUSEFOCUS), {}, -1, ACT_MAIN},
      {"focus came back", SCENE_ACT, ActiveEvent(1, SDL_APPINPUTFOCUS), {}, -1, ACT_MAIN},
      // Paused by V before, the loss does not resume; V resumes later, and
      // the loss seen while paused does not pause again.
      {"while paused", SCENE_ACT, lost, {{20, 21, SDLK_v}, {50, 51, SDLK_v}}, -1, ACT_MAIN},
      {"during a hit stop", SCENE_ACT, lost, {}, 25, ACT_PAUSE},
      // Lost on the title: the game started afterwards runs.
      {"on the title", SCENE_TITLE, lost, {{40, 41, SDLK_z}}, -1, ACT_MAIN},
  };
  for (const Case& c : cases) {
    HeadlessClose(0);
    ASSERT_EQ(HeadlessOpen(1, 32), 0);
    Happenings h;
    SetHolds(&h.keys, c.holds);
    h.event_frame = 30;
    h.event = c.event;
    h.hitstop_frame = c.hitstop_frame;
    HeadlessRun run = {c.start_scene, 70, HappeningsInput, HappeningsAfter, &h};
    RunHeadless(run);
    EXPECT_EQ(g_scene, SCENE_ACT) << c.name;
    EXPECT_EQ(scene, c.want_state) << c.name;
    if (c.want_state == ACT_PAUSE) {
      EXPECT_EQ(g_menu, 0) << c.name;
    }
  }
}

// Quitting in the middle of a game, by any of the ways out, counts its
// score toward the difficulty's high score before the settings are saved;
// a better stored score stays.
TEST_F(ActRun, QuittingDuringPlayKeepsTheScore) {
  enum How { ESCAPE, CLOSE_BUTTON, SIGNAL };
  struct Case {
    const char* name;
    How how;
    int difficulty;
    bool paused;
    int stored;  // the high score before the game
  };
  const Case cases[] = {
      {"Escape", ESCAPE, DIFF_NORMAL, false, 1},
      {"close button", CLOSE_BUTTON, DIFF_EASY, false, 0},
      {"termination signal", SIGNAL, DIFF_ENDRESS, false, 2},
      {"Escape in the pause menu", ESCAPE, DIFF_HARD, true, 3},
      {"a better score stored", ESCAPE, DIFF_NORMAL, false, 999999},
  };
  for (const Case& c : cases) {
    HeadlessClose(0);
    ASSERT_EQ(HeadlessOpen(1, 32), 0);
    SetSaveDate(SAVE_DIFFICULTY, c.difficulty);
    const int slot = SAVE_HISCORE_EASY + c.difficulty;
    SetSaveDate(slot, c.stored);
    Happenings h;
    if (c.paused) {
      SetHolds(&h.keys, {{0, 400, SDLK_z}, {400, 401, SDLK_v}, {410, 420, SDLK_ESCAPE}});
    } else if (c.how == ESCAPE) {
      SetHolds(&h.keys, {{0, 400, SDLK_z}, {410, 420, SDLK_ESCAPE}});
    } else {
      SetHolds(&h.keys, {{0, 400, SDLK_z}});
    }
    if (c.how == CLOSE_BUTTON) {
      h.event_frame = 410;
      h.event.type = SDL_QUIT;
    }
    if (c.how == SIGNAL) h.quit_frame = 410;
    HeadlessRun run = {SCENE_ACT, 600, HappeningsInput, HappeningsAfter, &h};
    EXPECT_LT(RunHeadless(run), 600) << c.name << ": the program did not end";
    g_QuitRequest = 0;
    ASSERT_GT(player[0].score, 0) << c.name << ": nothing scored, the case tests nothing";
    EXPECT_EQ(GetSaveDate(slot), c.stored > player[0].score ? c.stored : player[0].score) << c.name;
    for (int d = 0; d < 4; ++d) {
      if (d != c.difficulty) {
        EXPECT_EQ(GetSaveDate(SAVE_HISCORE_EASY + d), 0) << c.name;
      }
    }
  }
}

}  // namespace
