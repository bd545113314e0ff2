// The play scene's states and rules: clock, waves, red gauge, rank, hit stop,
// shake, pause, game over and clear, and a frame-exact replay.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "act/act.h"
#include "act/collision.h"
#include "act/eneshot.h"
#include "act/object.h"
#include "act/player.h"
#include "act/stage.h"
#include "frame/scene.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "support/act_support.h"

namespace {

using ActScene = ActTest;

// The player cannot be hit for the rest of the test; the clock still runs.
void Untouchable() {
  // Far more frames than a test runs; half of INT_MAX leaves room for arithmetic on the count.
  player[0].muteki = INT_MAX / 2;
}

// The clock loses one second every 60 main-state frames: 59 leave 120, the 60th makes 119 and 540
// more take off 9. The background counter ends at 59 + 1 + 540 = 600, so the start frame is not in
// it.
TEST_F(ActScene, StartStateLastsOneFrameThenTheClockRuns) {
  EXPECT_EQ(scene, ACT_START);
  ActTestFrame(0);
  EXPECT_EQ(scene, ACT_MAIN);
  EXPECT_EQ(player[0].age, 0) << "nothing moves in the start frame";
  Untouchable();
  ActTestFrames(59, 0);
  EXPECT_EQ(player[0].life, 120);
  ActTestFrame(0);
  EXPECT_EQ(player[0].life, 119);
  ActTestFrames(540, 0);
  EXPECT_EQ(player[0].life, 110);
  EXPECT_EQ(stage_info[SI_BG_FRAME], 600);
}

// Enemies wait 30 px beyond the right edge until their delay is over. A delay of n means the first
// move comes on pass n, and 0 acts like 1, since no enemy can move before the first pass.
TEST_F(ActScene, FirstWaveArrivesAtItsDelays) {
  ActTestFrame(0);
  Untouchable();
  ActTestFrame(0);  // spawns wave 0 of stage 0
  struct Row {
    int type, y, delay;
  } rows[] = {{1, 6400, 0}, {1, 12800, 20}, {1, 19200, 40}, {1, 25600, 60}, {2, 32000, 80}};
  int first_move[5] = {0, 0, 0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(enemy[i].type, rows[i].type) << i;
    EXPECT_EQ(enemy[i].x, 67000) << i;
    EXPECT_EQ(enemy[i].y, rows[i].y) << i;
  }
  EXPECT_EQ(enemy[5].life, 0);
  EXPECT_EQ(stage_info[SI_WAVE], 1);
  // 90 passes outlast the longest delay, 80.
  for (int pass = 1; pass <= 90; ++pass) {
    ActTestFrame(0);
    for (int i = 0; i < 5; ++i) {
      // Only the first change of x is recorded; a zero means the enemy has not moved yet.
      if (first_move[i] == 0 && enemy[i].x != 67000) first_move[i] = pass;
    }
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(first_move[i], rows[i].delay > 1 ? rows[i].delay : 1) << i;
  }
}

// The gauge is capped at 40 on EASY and at 100 elsewhere, and has a floor of 40 on HARD and 0
// elsewhere. The floor also lifts a lower value: on HARD, 10 less 50 ends at 40, above where it
// began.
TEST_F(ActScene, RedGaugeCapsAndFloorsByDifficulty) {
  struct Case {
    int difficulty, start, add, dec, expect;
  } cases[] = {
      {DIFF_EASY, 38, 5, 0, 40},    {DIFF_NORMAL, 38, 5, 0, 43},   {DIFF_NORMAL, 98, 5, 0, 100},
      {DIFF_HARD, 98, 5, 0, 100},   {DIFF_ENDRESS, 99, 2, 0, 100}, {DIFF_EASY, 10, 0, 50, 0},
      {DIFF_NORMAL, 60, 0, 50, 10}, {DIFF_HARD, 10, 0, 50, 40},    {DIFF_HARD, 95, 0, 50, 45},
      {DIFF_ENDRESS, 30, 0, 50, 0},
  };
  for (const Case& c : cases) {
    SetSaveDate(SAVE_DIFFICULTY, c.difficulty);
    g_Rank_Red = c.start;
    // A zero amount means the function is not called in that case.
    if (c.add) diffic_red_add(c.add);
    if (c.dec) diffic_red_dec(c.dec);
    EXPECT_EQ(g_Rank_Red, c.expect) << c.difficulty << " " << c.start;
  }
}

// The miss takes its 50 through the same floor as diffic_red_dec, so 10 ends at 40 on HARD and not
// at 0.
TEST_F(ActScene, HardFloorHoldsAfterAMiss) {
  SetSaveDate(SAVE_DIFFICULTY, DIFF_HARD);
  g_Rank_Red = 10;
  CollisionEntry self = {1, COL_PLAYER, 0, 0, 0, 1600, 1600, 1, 1};
  SetplayerDamege(self, CollisionEntry{1, COL_ENESHOT, 0, 0, 0, 800, 800, 0, 1});
  EXPECT_EQ(g_Rank_Red, 40);
}

// The first stage of the first lap plays at rank 100; a later stage raises
// it by 15, a later lap by 5.
TEST_F(ActScene, RankFollowsStageAndLap) {
  const struct {
    int stage, lap, rank;
  } cases[] = {{0, 0, 100}, {1, 0, 115}, {0, 1, 105}, {4, 2, 170}};
  // The rank is 100 + 15 * stage + 5 * lap; the last case gives 100 + 60 + 10 = 170.
  for (const auto& c : cases) {
    stage_info[SI_STAGE] = c.stage;
    stage_info[SI_LAP] = c.lap;
    diffic();
    EXPECT_EQ(g_Rank, c.rank) << "stage " << c.stage << " lap " << c.lap;
  }
}

TEST_F(ActScene, HighScoreBySlotOfTheDifficulty) {
  struct Case {
    int difficulty, stored, score, expect_slot, expect;
  } cases[] = {
      {DIFF_EASY, 10, 50, SAVE_HISCORE_EASY, 50},
      {DIFF_NORMAL, 10, 50, SAVE_HISCORE_EASY + 1, 50},
      {DIFF_HARD, 80, 50, SAVE_HISCORE_EASY + 2, 80},
      {DIFF_ENDRESS, 50, 50, SAVE_HISCORE_EASY + 3, 50},
  };
  // Each difficulty has its own slot, counted from SAVE_HISCORE_EASY, and a score replaces the
  // stored one only when it is higher.
  for (const Case& c : cases) {
    SetSaveDate(SAVE_DIFFICULTY, c.difficulty);
    SetSaveDate(c.expect_slot, c.stored);
    player[0].score = c.score;
    Save_hiscore();
    EXPECT_EQ(GetSaveDate(c.expect_slot), c.expect) << c.difficulty;
  }
  // Difficulty 4 is none of the four modes and must store nothing. The flags are zeroed first so
  // that a stray 999 would show.
  SetSaveDate(SAVE_DIFFICULTY, 4);
  player[0].score = 999;
  for (int s = 200; s <= 205; ++s) SetSaveDate(s, 0);
  Save_hiscore();
  for (int s = 200; s <= 205; ++s) EXPECT_EQ(GetSaveDate(s), 0) << s;
}

TEST_F(ActScene, HitCostsFortySecondsAndCancelsBulletsAfterTheHitStop) {
  ActTestFrame(0);
  ActTestFrame(0);
  // The first wave is out by now; it is removed so that the placed shot is the only thing that can
  // hit the player.
  for (CharctarBuffer& e : enemy) e.life = 0;
  const int on_player = ActTestPlaceEneshot(player[0].x, player[0].y);
  const int far_away = ActTestPlaceEneshot(50000, 5000);
  const int life = player[0].life;
  ActTestFrame(0);
  EXPECT_EQ(player[0].life, life - 40);
  EXPECT_EQ(eneshot[on_player].life, 0);
  EXPECT_EQ(g_HitStop, 30);
  const int age = player[0].age;
  // The frame of the hit sets the stop to 30. The next 29 frames are frozen, whatever buttons are
  // held, and the 30th runs again. The bullet clear waits as well, so the far shot lives until
  // that frame.
  for (int f = 0; f < 29; ++f) {
    ActTestFrame(TK_RIGHT | TK_Z);
    ASSERT_EQ(player[0].age, age) << "frozen frame " << f;
    ASSERT_EQ(eneshot[far_away].life, 1);
  }
  ActTestFrame(0);
  EXPECT_EQ(player[0].age, age + 1);
  EXPECT_EQ(eneshot[far_away].life, 0) << "cancelled by the bullet clear";
}

TEST_F(ActScene, HitStopIsReplacedNotAdded) {
  ActTestFrame(0);
  set_HitStop(30);
  ActTestFrames(10, 0);
  // 20 frames of the first stop are left here. Replaced by 5, the stop freezes four more frames
  // and play goes on in the fifth; added together they would hold it much longer.
  set_HitStop(5);
  const int age = player[0].age;
  ActTestFrames(4, 0);
  EXPECT_EQ(player[0].age, age);
  ActTestFrame(0);
  EXPECT_EQ(player[0].age, age + 1);
}

// The counter goes down first, to n, and each offset is then funcRand(n) - n / 2. For 41 that is a
// draw out of 40 less 20.
TEST_F(ActScene, ShakeOffsetDrawsXThenY) {
  ActTestFrame(0);
  set_Shake(2);
  ActTestFrame(0);  // n = 1: funcRand(1) is 0, no visible shake
  EXPECT_EQ(disp_offset_x, 0);
  EXPECT_EQ(disp_offset_y, 0);
  set_Shake(41);
  // The two draws are made in advance and the generator is put back, so act_keys must draw the
  // same numbers. Drawing y before x would swap them and fail the test.
  const uint32_t state = funcRandGetState();
  const int r1 = funcRand(40);
  const int r2 = funcRand(40);
  funcRandSetState(state);
  // Called directly and not through a whole frame, in which other code could draw random numbers
  // first.
  act_keys();
  EXPECT_EQ(disp_offset_x, r1 - 20);
  EXPECT_EQ(disp_offset_y, r2 - 20);
  set_Shake(0);
  act_keys();
  EXPECT_EQ(disp_offset_x, 0);
  EXPECT_EQ(g_Shake, -1) << "the counter runs on below zero";
  act_relese();
  EXPECT_EQ(disp_offset_x, 0);
}

TEST_F(ActScene, PauseMenuPaths) {
  ActTestFrame(0);
  Untouchable();
  ActTestFrame(0);
  ActTestFrame(TK_V);
  ASSERT_EQ(scene, ACT_PAUSE);
  EXPECT_EQ(g_menu, 0);
  const int age = player[0].age;
  ActTestFrames(5, 0);
  EXPECT_EQ(player[0].age, age) << "nothing moves while paused";

  // Cursor: up wraps from 0 to 2, down wraps from 2 to 0.
  ActTestFrame(TK_UP);
  EXPECT_EQ(g_menu, 2);
  // The cursor moves on a push, not while a button is held, so an idle frame goes between the
  // presses.
  ActTestFrame(0);
  ActTestFrame(TK_DOWN);
  EXPECT_EQ(g_menu, 0);
  ActTestFrame(0);
  ActTestFrame(TK_DOWN);
  EXPECT_EQ(g_menu, 1);
  ActTestFrame(0);

  // RESUME with the shot button, and leaving by the focus or pause button.
  g_menu = 0;
  ActTestFrame(TK_Z);
  EXPECT_EQ(scene, ACT_MAIN);
  for (unsigned button : {TK_C, TK_V}) {
    // V may still be held from leaving the pause; without this frame the next V would not be a new
    // push.
    ActTestFrame(0);
    ActTestFrame(TK_V);
    ASSERT_EQ(scene, ACT_PAUSE);
    ActTestFrame(0);
    g_menu = 2;  // the cursor does not matter for these buttons
    ActTestFrame(button);
    EXPECT_EQ(scene, ACT_MAIN) << button;
    // Entry 2 is RETURN TO TITLE, so a request for the title here would mean that the button had
    // acted on the cursor.
    EXPECT_EQ(g_scene_req, SCENE_ACT);
  }
}

TEST_F(ActScene, PauseRestartAndReturnToTitleStoreNoScore) {
  // The score of 300 set below would beat this 5, so an unchanged slot shows that leaving through
  // the menu does not save.
  SetSaveDate(SAVE_HISCORE_EASY + 1, 5);
  ActTestFrame(0);
  Untouchable();
  ActTestFrames(100, TK_RIGHT);
  player[0].score = 300;
  ActTestFrame(TK_V);
  ActTestFrame(TK_DOWN);
  ActTestFrame(TK_Z);  // RESTART
  EXPECT_EQ(scene, ACT_START);
  EXPECT_EQ(player[0].life, 120);
  EXPECT_EQ(player[0].x, 10000);
  EXPECT_EQ(player[0].score, 0);
  // The flag that lets the next wave out without waiting is set again, as at the start of a game.
  EXPECT_EQ(stage_info[SI_NEXT_WAVE], 1);
  EXPECT_EQ(enemy[0].life, 0);
  EXPECT_EQ(GetSaveDate(SAVE_HISCORE_EASY + 1), 5);

  ActTestFrame(0);
  player[0].score = 300;
  ActTestFrame(TK_V);
  // Up from entry 0 wraps to entry 2.
  ActTestFrame(TK_UP);  // to RETURN TO TITLE
  ActTestFrame(TK_Z);
  EXPECT_EQ(g_scene_req, SCENE_TITLE);
  // The choice only requests the new scene; the play scene itself stays paused until the change is
  // made.
  EXPECT_EQ(scene, ACT_PAUSE);
  EXPECT_EQ(GetSaveDate(SAVE_HISCORE_EASY + 1), 5);
}

TEST_F(ActScene, ClearLeadsToTheEndingAfter180Frames) {
  const int clears = GetSaveDate(SAVE_CLEAR);
  ActTestFrame(0);
  Untouchable();
  stage_info[SI_STAGE] = 5;  // every wave of the last stage is out
  player[0].score = 1234;
  ActTestFrame(0);
  ASSERT_EQ(scene, ACT_CLEAR);
  EXPECT_EQ(GetSaveDate(SAVE_CLEAR) - clears, 1);
  // The timer runs from 1 to 180 inside the play scene. Only the frame after that requests the
  // ending and stores the score, and it leaves the timer at 180.
  for (int f = 1; f <= 180; ++f) {
    ActTestFrame(0);
    ASSERT_EQ(g_scene_req, SCENE_ACT) << f;
    ASSERT_EQ(stage_info[SI_END_TIMER], f);
  }
  EXPECT_EQ(GetSaveDate(SAVE_HISCORE_EASY + 1), 0);
  ActTestFrame(0);
  EXPECT_EQ(g_scene_req, SCENE_ENDING);
  EXPECT_EQ(stage_info[SI_END_TIMER], 180);
  EXPECT_EQ(GetSaveDate(SAVE_HISCORE_EASY + 1), 1234);
  EXPECT_GT(player[0].age, 180) << "the player still moves during the clear";
}

// A living boss holds back the clear even when no wave is left. The held-back call still uses up
// the next-wave flag, so the clear in the second call does not depend on it.
TEST_F(ActScene, BossStillAliveDelaysTheClear) {
  ActTestFrame(0);
  Untouchable();
  stage_info[SI_STAGE] = 5;
  stage_info[SI_BOSS_ACTIVE] = 1;
  move_main();
  EXPECT_EQ(scene, ACT_MAIN);
  EXPECT_EQ(stage_info[SI_NEXT_WAVE], 0);
  stage_info[SI_BOSS_ACTIVE] = 0;
  move_main();
  EXPECT_EQ(scene, ACT_CLEAR);
}

// On ENDRESS the end of the last stage is not a clear: one call raises the lap, goes back to stage
// 0 and sends its first wave. The new lap then plays at rank 100 + 5.
TEST_F(ActScene, EndressStartsANewLap) {
  SetSaveDate(SAVE_DIFFICULTY, DIFF_ENDRESS);
  ActTestFrame(0);
  stage_info[SI_STAGE] = 5;
  stage_info[SI_WAVE] = 0;
  move_main();
  EXPECT_EQ(scene, ACT_MAIN);
  EXPECT_EQ(stage_info[SI_LAP], 1);
  EXPECT_EQ(stage_info[SI_STAGE], 0);
  EXPECT_EQ(stage_info[SI_WAVE], 1) << "wave 0 of the new lap went out at once";
  diffic();
  EXPECT_EQ(g_Rank, 105);
}

TEST_F(ActScene, GameOverWhenTheClockRunsOut) {
  SetSaveDate(SAVE_HISCORE_EASY + 1, 100);
  ActTestFrame(0);
  Untouchable();
  player[0].life = 2;
  player[0].score = 450;
  int frames = 0;
  // The limit of 1000 keeps a clock that never runs out from hanging the test.
  while (scene != ACT_END && frames < 1000) {
    ActTestFrame(0);
    ++frames;
  }
  EXPECT_EQ(frames, 121) << "two seconds, then the frame that sees the empty clock";
  EXPECT_EQ(player[0].life, 0);
  // As in the clear, 180 frames pass before anything is stored; the 181st requests the title and
  // replaces 100 with 450.
  for (int f = 1; f <= 180; ++f) {
    ActTestFrame(0);
    ASSERT_EQ(g_scene_req, SCENE_ACT) << f;
  }
  EXPECT_EQ(GetSaveDate(SAVE_HISCORE_EASY + 1), 100);
  ActTestFrame(0);
  EXPECT_EQ(g_scene_req, SCENE_TITLE);
  EXPECT_EQ(GetSaveDate(SAVE_HISCORE_EASY + 1), 450);
}

// Walks the wave progression with an empty field: every stage spawns its
// waves 0..4 in order, red mode starts with stage 1, and NORMAL then clears.
TEST_F(ActScene, WaveProgressionThroughAllStages) {
  scene = ACT_MAIN;
  std::vector<std::pair<int, int>> spawned;
  int red_started_at = -1;
  for (int f = 0; f < 200 && scene == ACT_MAIN; ++f) {
    // Read before the call, because move_main moves both on when it sends a wave.
    const int stage = stage_info[SI_STAGE], wave = stage_info[SI_WAVE];
    // No enemy pass runs here to refresh these counts, so the empty field is written by hand
    // before each call.
    stage_info[SI_ENEMIES] = 0;
    stage_info[SI_BOSS_ACTIVE] = 0;
    move_main();
    // The delay stands at 3 only right after a wave went out, which marks the calls that spawned
    // one. With a wave about every third call, 25 waves fit well within the 200 calls.
    if (stage_info[SI_WAVE_DELAY] == 3) {
      spawned.emplace_back(stage, wave);
      // Waves are numbered through all stages, five to each, so the expected 5 is wave 0 of stage
      // 1.
      if (red_started_at < 0 && stage_info[SI_RED_MODE]) red_started_at = stage * 5 + wave;
    }
    // Without this the undefeated waves would pile up in the enemy pool.
    for (CharctarBuffer& e : enemy) e.life = 0;
  }
  ASSERT_EQ(spawned.size(), 25u);
  for (int k = 0; k < 25; ++k) {
    EXPECT_EQ(spawned[k].first, k / 5);
    EXPECT_EQ(spawned[k].second, k % 5);
  }
  EXPECT_EQ(red_started_at, 5);
  EXPECT_EQ(scene, ACT_CLEAR);
}

TEST_F(ActScene, RedModeNeverStartsOnEasy) {
  struct Case {
    int difficulty, red;
  } cases[] = {{DIFF_EASY, 0}, {DIFF_NORMAL, 1}, {DIFF_HARD, 1}, {DIFF_ENDRESS, 1}};
  for (const Case& c : cases) {
    // A fresh game for each case, so that red mode switched on by one difficulty cannot carry over
    // to the next.
    ActTestReset(c.difficulty);
    scene = ACT_MAIN;
    stage_info[SI_STAGE] = 1;
    stage_info[SI_WAVE] = 0;
    create_enemy_attach(1, 0);
    move_main();
    EXPECT_EQ(stage_info[SI_RED_MODE], c.red) << c.difficulty;
    EXPECT_EQ(stage_info[SI_WAVE], 1);
  }
}

TEST_F(ActScene, NextWaveWaitsForAnEmptyFieldAndTheDelay) {
  scene = ACT_MAIN;
  move_main();  // wave 0 out, delay 3
  EXPECT_EQ(stage_info[SI_WAVE], 1);
  // With the field empty only the delay counts: two calls pass without a wave and the third sends
  // it.
  stage_info[SI_ENEMIES] = 0;
  move_main();
  move_main();
  EXPECT_EQ(stage_info[SI_WAVE], 1);
  move_main();  // the delay has run out
  EXPECT_EQ(stage_info[SI_WAVE], 2);
  stage_info[SI_ENEMIES] = 4;
  for (int f = 0; f < 10; ++f) move_main();
  EXPECT_EQ(stage_info[SI_WAVE], 2) << "live enemies hold the next wave";
  // The flag overrides the enemy count, which still stands at 4.
  stage_info[SI_NEXT_WAVE] = 1;  // a type-2 enemy or a boss was destroyed
  move_main();
  EXPECT_EQ(stage_info[SI_WAVE], 3);
}

// The same input from the same start gives the same game, frame for frame.
TEST_F(ActScene, DeterministicReplay) {
  auto run = [](std::vector<uint32_t>* trace) {
    // Both runs begin with this reset, so anything it left over from the first run would show as a
    // difference in the second.
    ActTestReset(DIFF_HARD);
    // The buttons come from a generator of their own with a fixed seed, so making them does not
    // draw from the game's funcRand.
    uint32_t lcg = 99;
    unsigned buttons = 0;
    for (int f = 0; f < 900; ++f) {
      // Buttons are held for 7 frames at a time. 140 is a multiple of 7, so the pause check inside
      // is reached, and V is added every 140th frame.
      if (f % 7 == 0) {
        lcg = lcg * 1103515245u + 12345u;
        buttons = (lcg >> 16) & 0xffu;
        if (f % 140 == 0) buttons |= TK_V;
      }
      // Leaving the pause needs a push of V, so it is pressed on odd frames and released on even
      // ones. Otherwise most of the run could be spent in the pause.
      if (scene == ACT_PAUSE)
        buttons = (f % 2) ? static_cast<unsigned>(TK_V) : 0u;  // leave the pause again
      ActTestFrame(buttons);
      uint32_t h = 2166136261u;
      // An FNV-1a style hash taken over whole ints instead of bytes: each word is mixed in by xor
      // and then multiplied, so the order of the words matters too.
      auto mix = [&h](const void* p, size_t n) {
        const int* w = static_cast<const int*>(p);
        for (size_t i = 0; i < n / sizeof(int); ++i)
          h = (h ^ static_cast<uint32_t>(w[i])) * 16777619u;
      };
      mix(player, sizeof(player));
      mix(enemy, sizeof(enemy));
      mix(eneshot, sizeof(eneshot));
      mix(plyshot, sizeof(plyshot));
      mix(item, sizeof(item));
      mix(effect, sizeof(effect));
      mix(stage_info, sizeof(stage_info));
      mix(&g_Rank_Red, sizeof(g_Rank_Red));
      mix(&scene, sizeof(scene));
      trace->push_back(h);
    }
  };
  std::vector<uint32_t> a, b;
  run(&a);
  run(&b);
  ASSERT_EQ(a.size(), b.size());
  // Two runs that both stood still would also agree. Counting the frames whose hash differs from
  // the one before shows that there was play to compare.
  int changes = 0;
  for (size_t f = 0; f < a.size(); ++f) {
    ASSERT_EQ(a[f], b[f]) << "frame " << f;
    if (f > 0 && a[f] != a[f - 1]) ++changes;
  }
  EXPECT_GT(changes, 600) << "the game must actually run";
}

}  // namespace

namespace {

TEST_F(ActScene, AddScoerAddsToThePlayerAndNeverWraps) {
  AddScoer(0, 30);
  AddScoer(0, 10);
  EXPECT_EQ(player[0].score, 40);
  // INT_MAX - 5 + 30 does not fit an int, so the score has to stop at INT_MAX instead of turning
  // negative.
  player[0].score = INT_MAX - 5;
  AddScoer(0, 30);
  EXPECT_EQ(player[0].score, INT_MAX);
}

}  // namespace

namespace {

TEST_F(ActScene, ClockRunningOutDuringTheClearMeansGameOver) {
  const int clears = GetSaveDate(SAVE_CLEAR);
  ActTestFrame(0);
  Untouchable();
  stage_info[SI_STAGE] = 5;
  ActTestFrame(0);
  ASSERT_EQ(scene, ACT_CLEAR);
  // Being untouchable guards against hits only; an empty clock still ends the game, here in the
  // middle of the clear.
  player[0].life = 0;
  ActTestFrame(0);
  EXPECT_EQ(scene, ACT_END);
  EXPECT_EQ(GetSaveDate(SAVE_CLEAR) - clears, 1) << "the clear is not counted again";
  // The game-over sequence runs its full length, 180 frames and one for the request, and leads to
  // the title, not to the ending.
  for (int f = 0; f < 181; ++f) ActTestFrame(0);
  EXPECT_EQ(g_scene_req, SCENE_TITLE);
}

}  // namespace
