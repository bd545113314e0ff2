// The player: steering, focus, mandara, volleys and their caps, hits and the clock.
#include <gtest/gtest.h>

#include <cmath>

#include "act/act.h"
#include "act/collision.h"
#include "act/effect.h"
#include "act/eneshot.h"
#include "act/object.h"
#include "act/player.h"
#include "save/gameflag.h"
#include "support/act_support.h"

namespace {

// Fixture: a game in its main state with no enemies queued, so that only the
// player acts; the player logic is called directly.
class ActPlayer : public ActTest {
 protected:
  void SetUp() override {
    // The base set-up leaves the scene in ACT_START, and these tests never run a whole frame that
    // would carry it on, so the main state is set by hand.
    ActTest::SetUp();
    scene = ACT_MAIN;
  }
  // One frame of player logic with these buttons held.
  void Step(unsigned buttons) {
    // The collision table is emptied before the player moves, so its box lands in collision[0]
    // every frame. StaysInsideTheMap and ClockOut read that slot.
    ActTestInput(buttons);
    move_delete_collision();
    move_player(0);
  }
  // Counts by life above 0, not by life other than 0, because a used-up shot can hold a negative
  // life.
  int LiveShots() {
    int n = 0;
    for (const CharctarBuffer& s : plyshot) n += s.life > 0 ? 1 : 0;
    return n;
  }
  CharctarBuffer& P() { return player[0]; }
};

// Positions and speeds are in hundredths of a pixel: the player starts at (100, 240) px and moves
// 5 px a frame.
TEST_F(ActPlayer, StartValues) {
  EXPECT_EQ(P().life, 120);
  EXPECT_EQ(P().x, 10000);
  EXPECT_EQ(P().y, 24000);
  EXPECT_EQ(P().speed, 500);
  EXPECT_EQ(P().hit_w, 800);
  EXPECT_EQ(P().burst_len, 4);
  EXPECT_EQ(P().shot_interval, 2);
  EXPECT_EQ(P().burst_more, 3);
}

// A full turn is 1024 steps, 0 pointing up and counting clockwise, so 128 is up and right. A
// diagonal step is 500 * sin 45 = 353.55 on each axis and is rounded down, which gives 353 on the
// positive side but -354 on the negative one.
TEST_F(ActPlayer, DirectionTable) {
  struct Case {
    unsigned held;
    int dir, dx, dy;
  } cases[] = {
      {TK_UP, 0, 0, -500},
      {TK_UP | TK_RIGHT, 128, 353, -354},
      {TK_RIGHT, 256, 500, 0},
      {TK_DOWN | TK_RIGHT, 384, 353, 353},
      {TK_DOWN, 512, 0, 500},
      {TK_DOWN | TK_LEFT, 640, -354, 353},
      {TK_LEFT, 768, -500, 0},
      {TK_UP | TK_LEFT, 896, -354, -354},
      {TK_UP | TK_DOWN, 0, 0, -500},       // up wins
      {TK_LEFT | TK_RIGHT, 768, -500, 0},  // left wins
  };
  for (const Case& c : cases) {
    // Each case starts from a new player in the middle of the map, where no limit can shorten the
    // step being measured.
    create_player(0);
    P().x = 30000;
    P().y = 18000;
    Step(c.held);
    EXPECT_EQ(P().dir, c.dir) << c.held;
    EXPECT_EQ(P().x - 30000, c.dx) << c.held;
    EXPECT_EQ(P().y - 18000, c.dy) << c.held;
    EXPECT_EQ(sakiyomi[0][0], c.dx) << c.held;
    EXPECT_EQ(sakiyomi[0][1], c.dy) << c.held;
  }
}

TEST_F(ActPlayer, MovementHistoryKeepsThirtyFramesNewestFirst) {
  P().x = 30000;
  Step(TK_RIGHT);
  Step(TK_DOWN);
  EXPECT_EQ(sakiyomi[0][1], 500);
  EXPECT_EQ(sakiyomi[1][0], 500);
  // The two steps above and these 28 make 30 frames, which fill the history exactly: the first
  // step sits at index 29.
  for (int i = 0; i < 28; ++i) Step(0);
  EXPECT_EQ(sakiyomi[29][0], 500);  // the rightward step is now the oldest
  // The 31st frame pushes the rightward step out, and the downward one (0, 500) moves into the
  // last place.
  Step(0);
  EXPECT_EQ(sakiyomi[29][0], 0);
  EXPECT_EQ(sakiyomi[29][1], 500);
}

// focus_hold counts the held frames up to 8 and stays there; the next held frame switches focus
// on. Releasing the button clears the count, the focus and the lower speed within the same frame.
TEST_F(ActPlayer, FocusStartsOnTheNinthHeldFrameAndEndsAtOnce) {
  P().x = 30000;
  for (int f = 1; f <= 8; ++f) {
    Step(TK_C | TK_RIGHT);
    EXPECT_EQ(P().focus, 0) << f;
    EXPECT_EQ(P().focus_hold, f);
    EXPECT_EQ(P().speed, 500);
  }
  Step(TK_C | TK_RIGHT);
  EXPECT_EQ(P().focus, 1);
  EXPECT_EQ(P().focus_hold, 8);
  // Measured from after the ninth frame, so that the distance below is one whole step at the focus
  // speed of 350.
  const int x = P().x;
  Step(TK_C | TK_RIGHT);
  EXPECT_EQ(P().speed, 350);
  EXPECT_EQ(P().x - x, 350);
  Step(TK_RIGHT);
  EXPECT_EQ(P().focus, 0);
  EXPECT_EQ(P().focus_hold, 0);
  EXPECT_EQ(P().speed, 500);
}

TEST_F(ActPlayer, ShotButtonFiresEverySecondFrame) {
  const int stat = GetSaveDate(SAVE_PLAYER_SHOT);
  int fired[6];
  for (int f = 0; f < 6; ++f) {
    // Step runs no shot pass, so fired shots neither fly nor die and the difference is exactly
    // what this frame fired. The live count in stage_info also stays at 0, which is why nine shots
    // do not meet the cap.
    const int before = LiveShots();
    Step(TK_Z);
    fired[f] = LiveShots() - before;
  }
  const int expect[6] = {3, 0, 3, 0, 3, 0};
  for (int f = 0; f < 6; ++f) EXPECT_EQ(fired[f], expect[f]) << f;
  EXPECT_EQ(GetSaveDate(SAVE_PLAYER_SHOT) - stat, 9);

  // The first volley's three shots.
  const struct { int y, dir; } shots[3] = {{24000, 256}, {23600, 214}, {24400, 298}};
  // The shots still stand where they were created, 10 px ahead of the player. The outer two start
  // 4 px above and below and turn 42 steps, about 15 degrees, away from straight right (256).
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plyshot[i].x, 11000);
    EXPECT_EQ(plyshot[i].y, shots[i].y);
    EXPECT_EQ(plyshot[i].dir, shots[i].dir);
    EXPECT_EQ(plyshot[i].speed, 2000);
    EXPECT_EQ(plyshot[i].sub_type, SHOT_NORMAL);
  }
}

TEST_F(ActPlayer, ReleasedButtonsLeaveQueuedVolleys) {
  // Shot button: at most the one queued volley after release.
  Step(TK_Z);
  Step(TK_Z);
  // Three shots are live here, all from the first frame, since the second one falls in the firing
  // interval. The volley it queued comes out during the idle frames.
  const int before = LiveShots();
  for (int f = 0; f < 10; ++f) Step(0);
  EXPECT_EQ(LiveShots() - before, 3);

  // Focus button: four queued volleys after release.
  create_player(0);
  // The shots of the first half are removed by hand so that LiveShots counts from zero again.
  for (CharctarBuffer& s : plyshot) s.life = 0;
  stage_info[SI_PLYSHOTS] = 0;
  Step(TK_C);  // fires one, leaves 3 queued
  EXPECT_EQ(LiveShots(), 3);
  for (int f = 0; f < 10; ++f) Step(0);
  // Three shots at once and three queued volleys of three make 12, a whole burst of burst_len 4.
  EXPECT_EQ(LiveShots(), 12);
}

// The cap is compared with the count before the volley, not after it: a normal volley of 3 still
// leaves at 5 live shots, making 8, and is refused at 6. With counter time the volley has 4 shots,
// leaves at 157 and is refused at 158.
TEST_F(ActPlayer, VolleyCaps) {
  // Live player shots as counted by the last shot pass against the cap.
  struct Case {
    int counter_time, live, shots;
  } cases[] = {
      {0, 0, 3},  {0, 5, 3},    {0, 6, 0},    {0, 8, 0},
      {10, 0, 4}, {10, 157, 4}, {10, 158, 0}, {10, 160, 0},
  };
  for (const Case& c : cases) {
    create_player(0);
    for (CharctarBuffer& s : plyshot) s.life = 0;
    P().x = 30000;
    P().work_c = c.counter_time;
    // Written directly because no shot pass runs here to count the live shots.
    stage_info[SI_PLYSHOTS] = c.live;
    const int stat = GetSaveDate(SAVE_PLAYER_SHOT);
    Step(TK_Z);
    EXPECT_EQ(LiveShots(), c.shots) << c.counter_time << " " << c.live;
    EXPECT_EQ(GetSaveDate(SAVE_PLAYER_SHOT) - stat, c.shots);
    EXPECT_EQ(P().burst_left, 0) << "a capped volley is spent all the same";
  }
}

TEST_F(ActPlayer, CounterShotMuzzles) {
  P().x = 30000;
  P().age = 10;  // a = 300
  P().work_c = 5;
  Step(0);  // the counter-shot fires by itself
  // The player first drifts 3.5 px left; the muzzles sit on two ellipses
  // around it, squeezed to half their width.
  const int x = 30000 - 350, y = 24000;
  ASSERT_EQ(LiveShots(), 4);
  const double turn = 2.0 * 3.14159265358979 / 1024.0;
  const int muzzles[4][2] = {{300, 2000}, {812, 2000}, {724, 1000}, {1236, 1000}};
  for (int i = 0; i < 4; ++i) {
    const double dx = muzzles[i][1] * std::sin(muzzles[i][0] * turn);
    const double dy = -muzzles[i][1] * std::cos(muzzles[i][0] * turn);
    EXPECT_NEAR(plyshot[i].x, x + dx / 2 + 1000, 2) << i;
    EXPECT_NEAR(plyshot[i].y, y + dy, 2) << i;
    EXPECT_EQ(plyshot[i].sub_type, SHOT_COUNTER);
    EXPECT_EQ(plyshot[i].dir, 256);
    EXPECT_EQ(plyshot[i].speed, 2000);
  }
}

// One drift of 350 from 1200 would end at 850, so the limit of 1000 takes hold in the first step.
// The counter time of 20 lasts through both.
TEST_F(ActPlayer, CounterShotDriftStopsAtTheLeftLimit) {
  P().x = 1200;
  P().work_c = 20;
  Step(0);
  EXPECT_EQ(P().x, 1000);
  Step(0);
  EXPECT_EQ(P().x, 1000);
}

// The player's range is 1000 to 64000 across and 0 to 36000 down, each axis clamped on its own. In
// the first case 1100 - 354 = 746 becomes 1000 and 100 - 354 = -254 becomes 0.
TEST_F(ActPlayer, StaysInsideTheMap) {
  struct Case {
    int x, y;
    unsigned held;
    int ex, ey;
  } cases[] = {
      {1100, 100, TK_UP | TK_LEFT, 1000, 0},
      {63800, 35900, TK_DOWN | TK_RIGHT, 64000, 36000},
  };
  for (const Case& c : cases) {
    create_player(0);
    P().x = c.x;
    P().y = c.y;
    Step(c.held);
    EXPECT_EQ(P().x, c.ex);
    EXPECT_EQ(P().y, c.ey);
    // The box is registered at the clamped position, twice the half size.
    EXPECT_EQ(collision[0].type, COL_PLAYER);
    EXPECT_EQ(collision[0].x, c.ex);
    EXPECT_EQ(collision[0].w, 1600);
    EXPECT_EQ(collision[0].flag, 1);
  }
}

// work_a is the cooldown of 180 frames and work_b the absorbing time of 30. Both already count
// down in the frame of the push, hence 179 and 29.
TEST_F(ActPlayer, MandaraCycle) {
  const int stat = GetSaveDate(SAVE_MANDARA);
  Step(TK_X);
  EXPECT_EQ(P().work_a, 179);
  EXPECT_EQ(P().work_b, 29);
  EXPECT_EQ(GetSaveDate(SAVE_MANDARA) - stat, 1);
  // The idle frame makes the next X a new push, so it is the cooldown that refuses it.
  Step(0);
  Step(TK_X);  // pushed while cooling down: nothing, not counted
  EXPECT_EQ(P().work_a, 177);
  EXPECT_EQ(GetSaveDate(SAVE_MANDARA) - stat, 1);
  for (int f = 0; f < 177; ++f) Step(0);
  EXPECT_EQ(P().work_a, 0);
  EXPECT_EQ(P().work_b, 0);
  Step(TK_X);
  EXPECT_EQ(P().work_a, 179);
}

// A shot is absorbed below a distance of 48 in this measure, which is not a circle: (32, 32) is
// refused at 32 + 16 = 48 while (-90, 0) is taken at 45.
TEST_F(ActPlayer, MandaraAbsorbRadius) {
  // Player at (100, 240) px; approximate distance = smaller + half the larger.
  struct Case {
    int dx, dy;  // px
    bool absorbed;
  } cases[] = {
      {32, 31, true},    // 47
      {32, 32, false},   // 48
      {-31, -32, true},  // 47
      {-90, 0, true},    // 45
      {0, 96, false},    // 48
  };
  for (const Case& c : cases) {
    create_player(0);
    for (CharctarBuffer& s : eneshot) s.life = 0;
    const int i = ActTestPlaceEneshot(10000 + c.dx * 100, 24000 + c.dy * 100);
    // Lets go of the X still held from the case before, so that the next frame sees a push.
    Step(0);
    Step(TK_X);
    EXPECT_EQ(eneshot[i].life <= 0, c.absorbed) << c.dx << "," << c.dy;
    // One absorbed shot is worth 8 frames of counter time, less the countdown of the same frame.
    EXPECT_EQ(P().work_c, c.absorbed ? 7 : 0);
  }
}

TEST_F(ActPlayer, MandaraAbsorbsForThirtyFramesAndCapsCounterTime) {
  Step(TK_X);
  // The push was the first absorbing frame; f = 1 to 29 are the other 29.
  for (int f = 1; f < 30; ++f) {
    // Placed at the player's current position each time, because counter time makes the player
    // drift left.
    for (int k = 0; k < 3; ++k) ActTestPlaceEneshot(P().x, P().y);
    Step(0);
  }
  EXPECT_EQ(P().work_b, 0);
  EXPECT_EQ(P().work_c, 59);  // capped at 60, then one frame's countdown
  const int i = ActTestPlaceEneshot(P().x, P().y);
  Step(0);
  EXPECT_EQ(eneshot[i].life, 1) << "the 31st frame no longer absorbs";
}

TEST_F(ActPlayer, HitCostsFortySecondsAndResetsTheMandara) {
  // A hit takes 50 off the gauge, so 70 ends at 20, clear of the floor.
  g_Rank_Red = 70;
  P().work_a = 100;
  P().work_b = 5;
  P().work_c = 20;
  const int miss = GetSaveDate(SAVE_MISS);
  CollisionEntry self = {1, COL_PLAYER, 0, P().x, P().y, 1600, 1600, 1, 1};
  CollisionEntry other = {1, COL_ENESHOT, 0, P().x, P().y, 800, 800, 0, 1};
  // The handler is called directly with boxes made by hand, so no collision pass is needed to
  // bring the two together.
  SetplayerDamege(self, other);
  EXPECT_EQ(P().life, 80);
  EXPECT_EQ(P().muteki, 30);
  EXPECT_EQ(P().work_a, 0);
  EXPECT_EQ(P().work_b, 0);
  EXPECT_EQ(P().work_c, 0);
  EXPECT_EQ(Bullet_ClaerTimer, 30);
  EXPECT_EQ(Bullet_ClaerItem, 0);
  EXPECT_EQ(g_HitStop, 30);
  EXPECT_EQ(g_Rank_Red, 20);
  EXPECT_EQ(GetSaveDate(SAVE_MISS) - miss, 1);
  int shards = 0, penalty = 0;
  for (const CharctarBuffer& e : effect) {
    if (e.life <= 0) continue;
    shards += e.type == EFF_SHARD ? 1 : 0;
    penalty += e.type == EFF_MINUS40 ? 1 : 0;
  }
  EXPECT_EQ(shards, 64);
  EXPECT_EQ(penalty, 1);

  // Invincible: a second hit changes nothing.
  SetplayerDamege(self, other);
  EXPECT_EQ(P().life, 80);
  EXPECT_EQ(GetSaveDate(SAVE_MISS) - miss, 1);

  // The debug switch makes the player untouchable.
  create_player(0);
  g_DebugMuteki = 1;
  SetplayerDamege(self, other);
  EXPECT_EQ(P().life, 120);
}

TEST_F(ActPlayer, ClockOut) {
  const int over = GetSaveDate(SAVE_GAMEOVER);
  P().life = 0;
  // A leftover value, to show that the end timer is set back to 0 when the game-over state begins.
  stage_info[SI_END_TIMER] = 55;
  const int x = P().x;
  Step(TK_RIGHT);
  EXPECT_EQ(scene, ACT_END);
  EXPECT_EQ(stage_info[SI_END_TIMER], 0);
  EXPECT_EQ(P().x, x);
  EXPECT_EQ(collision[0].used, 0) << "no box on the last frame";
  EXPECT_EQ(GetSaveDate(SAVE_GAMEOVER) - over, 1);

  // With the debug switch on, an empty clock is refilled to 10 instead of ending the game, even
  // from below zero.
  scene = ACT_MAIN;
  g_DebugMuteki = 1;
  P().life = -30;
  Step(0);
  EXPECT_EQ(P().life, 10);
  EXPECT_EQ(scene, ACT_MAIN);
}

}  // namespace
