// The title scene: menu and difficulty rules, the status display, and the drawn frame.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/scene.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "scenes/title.h"
#include "sound/util_snd.h"
#include "support/scenes_support.h"

namespace {

// Checks the title scene through what it leaves behind: the requested scene, the save slots, the
// sounds and the drawn screen. Tests fill the save slots before calling Enter, and read the
// difficulty back only after title_relese has written it. The drawing tests also rely on the order
// in which title_drow uses random numbers: 640 column draws, then the one-in-sixty draw, then
// three colour draws on a flicker frame. They replay that order from a known generator state to
// predict the picture.
class TitleTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    g_scene = g_scene_req = SCENE_TITLE;
  }
  void Enter() { title_init(); }
  // Updates without drawing, so a test that reads the screen has to use StepDrawn or call
  // title_drow itself.
  void Step(int held) { Frame(title_main, nullptr, held); }
  void StepDrawn(int held) { Frame(title_main, title_drow, held); }
};

// A sequence of held-key frames from a given difficulty, and where cursor and difficulty end up.
struct MenuCase {
  const char* name;
  int level;              // slot 64 on entry
  std::vector<int> held;  // keys held, frame by frame
  int scene;              // scene OK requests afterwards (tells the cursor)
  int level_after;        // slot 64 after leaving
  bool se_last;           // whether the last scripted frame played the select sound
};

TEST_F(TitleTest, MenuAndDifficultyRules) {
  // Left gives 3 for any level of 0 or below and otherwise subtracts one; right gives 0 for any
  // level of 3 or above and otherwise adds one. Bad slots are therefore not clamped on entry: 7
  // goes left to 6 but right to 0. The INT_MIN and INT_MAX rows need the limit compared before
  // stepping, as stepping first would overflow.
  const MenuCase cases[] = {
      {"untouched", 1, {}, SCENE_ACT, 1, false},
      {"down once", 1, {TK_DOWN}, SCENE_OPTION, 1, true},
      {"down twice", 1, {TK_DOWN, 0, TK_DOWN}, SCENE_CREDITS, 1, true},
      {"down three times", 1, {TK_DOWN, 0, TK_DOWN, 0, TK_DOWN}, SCENE_NONE, 1, true},
      {"down wraps to the top",
       1,
       {TK_DOWN, 0, TK_DOWN, 0, TK_DOWN, 0, TK_DOWN},
       SCENE_ACT,
       1,
       true},
      {"up wraps to EXIT", 1, {TK_UP}, SCENE_NONE, 1, true},
      {"up from EXIT", 1, {TK_UP, 0, TK_UP}, SCENE_CREDITS, 1, true},
      {"held down moves once", 1, {TK_DOWN, TK_DOWN, TK_DOWN}, SCENE_OPTION, 1, false},
      {"up and down together go up", 1, {TK_UP | TK_DOWN}, SCENE_NONE, 1, true},
      {"left wraps to ENDRESS", 0, {TK_LEFT}, SCENE_ACT, 3, true},
      {"right wraps to EASY", 3, {TK_RIGHT}, SCENE_ACT, 0, true},
      {"right steps", 1, {TK_RIGHT}, SCENE_ACT, 2, true},
      {"left steps", 2, {TK_LEFT}, SCENE_ACT, 1, true},
      {"left and right together go left", 1, {TK_LEFT | TK_RIGHT}, SCENE_ACT, 0, true},
      {"difficulty on another entry", 1, {TK_UP, 0, TK_RIGHT}, SCENE_NONE, 2, true},
      {"cursor and difficulty in one frame", 2, {TK_DOWN | TK_LEFT}, SCENE_OPTION, 1, true},
      {"bad slot, left lowers", 7, {TK_LEFT}, SCENE_ACT, 6, true},
      {"bad slot, right wraps", 7, {TK_RIGHT}, SCENE_ACT, 0, true},
      {"negative slot, right raises", -5, {TK_RIGHT}, SCENE_ACT, -4, true},
      {"negative slot, left wraps", -5, {TK_LEFT}, SCENE_ACT, 3, true},
      {"lowest slot value, left wraps", INT_MIN, {TK_LEFT}, SCENE_ACT, 3, true},
      {"highest slot value, right wraps", INT_MAX, {TK_RIGHT}, SCENE_ACT, 0, true},
      {"the second button does not move", 1, {TK_X}, SCENE_ACT, 1, false},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_scene = g_scene_req = SCENE_TITLE;
    SetSaveDate(SAVE_DIFFICULTY, c.level);
    ReleaseKeys();
    Enter();
    Step(0);
    for (int held : c.held) Step(held);
    // The untouched case has no scripted frame whose sound could be checked.
    if (!c.held.empty()) {
      EXPECT_EQ(SePlayed(SE_SELECT), c.se_last);
    }
    EXPECT_EQ(g_scene_req, SCENE_TITLE);  // nothing requested before OK
    Step(0);
    // The cursor is not read directly; the scene that OK requests reveals its row, with SCENE_NONE
    // standing for EXIT.
    Step(TK_Z);
    EXPECT_EQ(g_scene_req, c.scene);
    EXPECT_FALSE(SePlayed(SE_SELECT)) << "OK plays no sound";
    // Must come before the slot is read, since leaving the title is what stores the changed
    // difficulty.
    title_relese();
    EXPECT_EQ(GetSaveDate(SAVE_DIFFICULTY), c.level_after);
  }
}

TEST_F(TitleTest, EntryResetsCursorAndRestartsMusic) {
  SetSaveDate(SAVE_DIFFICULTY, 2);
  Enter();
  Step(TK_DOWN);
  Step(TK_RIGHT);
  title_relese();
  EXPECT_EQ(GetSaveDate(SAVE_DIFFICULTY), 3);
  EXPECT_EQ(musicPlayNum, BGM_TITLE);
  // Silences the music as another scene might, so that BGM_TITLE after the second Enter can only
  // come from that entry.
  soundStopBgm(BGM_TITLE);
  EXPECT_EQ(musicPlayNum, -1);
  // Back from another scene: cursor on GAME START, difficulty as written, music again.
  g_scene = g_scene_req = SCENE_TITLE;
  Enter();
  EXPECT_EQ(musicPlayNum, BGM_TITLE);
  // The cursor was moved down before leaving, so SCENE_ACT here shows that entry put it back on
  // the first row.
  Step(TK_Z);
  EXPECT_EQ(g_scene_req, SCENE_ACT);
  title_relese();
  EXPECT_EQ(GetSaveDate(SAVE_DIFFICULTY), 3);
  EXPECT_EQ(musicPlayNum, BGM_TITLE) << "leaving keeps the music";
}

// The whole menu frame with the status display hidden.
TEST_F(TitleTest, DrawsMenuDifficultyCursorAndFooter) {
  const char* const levels[] = {"EASY", "NORMAL", "HARD", "ENDRESS"};
  // Levels -1 and 4 lie just outside the four names and must leave the label blank rather than
  // index past the table.
  for (int level = -1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    SetSaveDate(SAVE_DIFFICULTY, level);
    Enter();
    // Each pass draws an idle frame, checks it, then presses down for the next row. The idle frame
    // also releases the key, so every press moves the cursor by one.
    for (int mode = 0; mode < 4; ++mode) {
      StepDrawn(0);
      EXPECT_EQ(ScenesTextAt(220, 250, 10), "GAME START");
      EXPECT_EQ(ScenesTextAt(220, 266, 11), "HOW TO PLAY");
      EXPECT_EQ(ScenesTextAt(220, 282, 7), "CREDITS");
      EXPECT_EQ(ScenesTextAt(220, 298, 4), "EXIT");
      for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(ScenesTextAt(200, 250 + 16 * row, 1), row == mode ? "-" : " ") << row;
      }
      if (level >= 0 && level <= 3) {
        int n = (int)std::string(levels[level]).size();
        EXPECT_EQ(ScenesCentredTextAt(520, 250, n), levels[level]);
      } else {
        // Seven blanks cover the width of ENDRESS, the longest name.
        EXPECT_EQ(ScenesCentredTextAt(520, 250, 7), "       ");
      }
      EXPECT_EQ(ScenesCentredTextAt(320, 328, 32), "PRESS 2 BUTTON TO STATUS DISPLAY");
      std::string credit = g_CreditLine;
      EXPECT_EQ(credit, "(C) 2026 TESSAROON TEAM");
      EXPECT_EQ(ScenesCentredTextAt(320, 344, (int)credit.size()), credit);
      EXPECT_EQ(ScenesTextAt(10, 10, 13), "             ") << "no status rows";
      StepDrawn(TK_DOWN);
    }
  }
}

struct StatusRowCase {
  int y;
  const char* caption;
  int slot;
  int value;
};

TEST_F(TitleTest, StatusDisplayWhileSecondButtonHeld) {
  const StatusRowCase rows[] = {
      {10, "HI SCORE EASY", 201, 123456789},
      {26, "HI SCORE NORMAL", 202, 0},
      {42, "HI SCORE HARD", 203, 7},
      {58, "HI SCORE ENDRESS", 204, 1234567890},
      {74, "ENEMY BULLET", 205, 42},
      {90, "OUT BULLET", 206, 1000},
      {106, "PLAYER SHOT", 207, 99999},
      {122, "OUT SHOT", 208, 5},
      {138, "DEATH ENEMY", 209, 31},
      {154, "OUT ENEMY", 210, 8},
      {170, "MISS", 212, 3},
      {186, "CLEAR", 214, 2},
      {202, "GAMEOVER", 215, 11},
      {218, "MANDARA", 213, 64},
  };
  // Values are shown with at most nine digits, the lowest ones: 1234567890 loses its leading 1 and
  // appears as 234567890.
  const char* const shown[] = {"123456789", "0",  "7", "234567890", "42", "1000", "99999",
                               "5",         "31", "8", "3",         "2",  "11",   "64"};
  for (const StatusRowCase& r : rows) SetSaveDate(r.slot, r.value);
  SetSaveDate(211, 777);  // a slot the display does not show
  SetSaveDate(SAVE_PLAY_HOURS, 2);
  SetSaveDate(SAVE_PLAY_MINUTES, 3);
  SetSaveDate(SAVE_PLAY_SECONDS, 4);
  SetSaveDate(SAVE_PLAY_FRAMES, 30);
  Enter();

  StepDrawn(TK_X);
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE(rows[i].caption);
    int n = (int)std::string(rows[i].caption).size();
    EXPECT_EQ(ScenesTextAt(10, rows[i].y, n), rows[i].caption);
    int digits = (int)std::string(shown[i]).size();
    // The extra blank proves that the number ends there; without it a longer number with the same
    // beginning would pass.
    EXPECT_EQ(ScenesTextAt(320, rows[i].y, digits + 1), std::string(shown[i]) + " ");
  }
  EXPECT_EQ(ScenesTextAt(10, 234, 9), "PLAY TIME");
  EXPECT_EQ(ScenesTextAt(320, 234, 11), "2:03:04:498");

  // Still shown while held; the menu keeps reacting underneath.
  StepDrawn(TK_X | TK_DOWN);
  EXPECT_EQ(ScenesTextAt(10, 10, 13), "HI SCORE EASY");
  EXPECT_EQ(ScenesTextAt(200, 266, 1), "-");

  // Gone in the first frame after release.
  StepDrawn(0);
  EXPECT_EQ(ScenesTextAt(10, 10, 13), "             ");
  EXPECT_EQ(ScenesTextAt(320, 234, 11), "           ");
  EXPECT_EQ(ScenesTextAt(220, 250, 10), "GAME START");
}

struct PlayTimeCase {
  int hours, minutes, seconds, frames;
  const char* text;
};

TEST_F(TitleTest, PlayTimeFormat) {
  // Frames become milliseconds at 16.6 each, with the fraction dropped: 30 gives 498, 59 gives 979
  // (from 979.4) and 3 gives 49 (from 49.8). Hours are not padded, while minutes and seconds take
  // two digits and milliseconds three.
  const PlayTimeCase cases[] = {
      {0, 0, 0, 0, "0:00:00:000"},        {2, 3, 4, 30, "2:03:04:498"},
      {999, 59, 59, 59, "999:59:59:979"}, {12, 0, 5, 1, "12:00:05:016"},
      {0, 0, 0, 3, "0:00:00:049"},
  };
  for (const PlayTimeCase& c : cases) {
    SCOPED_TRACE(c.text);
    SetSaveDate(SAVE_PLAY_HOURS, c.hours);
    SetSaveDate(SAVE_PLAY_MINUTES, c.minutes);
    SetSaveDate(SAVE_PLAY_SECONDS, c.seconds);
    SetSaveDate(SAVE_PLAY_FRAMES, c.frames);
    Enter();
    StepDrawn(TK_X);
    int n = (int)std::string(c.text).size();
    EXPECT_EQ(ScenesTextAt(320, 234, n + 1), std::string(c.text) + " ");
  }
  // A damaged frame count far beyond the clock's range still draws (and stays defined).
  SetSaveDate(SAVE_PLAY_FRAMES, INT_MAX);
  Enter();
  StepDrawn(TK_X);
  // The expected 214748364 is INT_MAX / 10, which fits a frames * 166 product held at INT_MAX
  // before the division by 10. Hours, minutes and seconds are still zero from the last case above.
  EXPECT_EQ(ScenesTextAt(320, 234, 17), "0:00:00:214748364");
}

// Column x of the background is drawn at its own random offset, half as strong left of 300,
// and the strength follows the frame counter's slow sine.
TEST_F(TitleTest, BackgroundWobblesColumnByColumn) {
  const int counters[] = {0, 32, 96, 16};
  for (int counter : counters) {
    SCOPED_TRACE(counter);
    Enter();
    g_intcnt = counter;
    int amplitude = (funcSin(counter * 8) * 10) >> 16;
    // Saves the generator state, works out the offsets with the same draws title_drow will make,
    // and restores the state before drawing. This holds only while title_drow draws its columns
    // from left to right before using any other random number.
    uint32_t state = funcRandGetState();
    std::vector<int> expect(640);
    for (int x = 0; x < 640; ++x) {
      // For an amplitude of 10 the draw is 0 to 9 and the offset -5 to 4. Columns left of 300
      // halve that towards zero, giving -2 to 2.
      int offset = funcRand(amplitude) - std::abs(amplitude / 2);
      expect[x] = x < 300 ? offset / 2 : offset;
    }
    funcRandSetState(state);
    title_drow();
    int lo = 0, hi = 0;
    for (int x = 0; x < 640; ++x) {
      // A column moved down by its offset shows an earlier picture row: offset 4 puts row 16 at
      // screen row 20, and offset -5 puts row 25 there.
      ASSERT_EQ(ScenesBackgroundRowAt(x, 20), 20 - expect[x]) << "column " << x;
      lo = std::min(lo, expect[x]);
      hi = std::max(hi, expect[x]);
    }
    if (amplitude == 0) {
      EXPECT_EQ(lo, 0);
      EXPECT_EQ(hi, 0);
    } else {
      EXPECT_LT(lo, hi) << "the columns differ";
      EXPECT_GE(lo, -std::abs(amplitude / 2));
      // The draw stays below the absolute amplitude, hence the - 1; for amplitude 10 or -10 the
      // highest offset is 9 - 5 = 4.
      EXPECT_LE(hi, std::abs(amplitude) - 1 - std::abs(amplitude / 2));
    }
  }
}

// The logo bobs with the sine and is untinted unless the one-in-sixty draw comes up 0.
TEST_F(TitleTest, LogoBobsAndFlickers) {
  struct BobCase {
    int counter, bob;
  };
  const BobCase bobs[] = {{0, 0}, {32, 4}, {96, -4}};
  int sr, sg, sb;
  ScenesSpriteColour(SPR_TITLE_LOGO, &sr, &sg, &sb);
  for (const BobCase& c : bobs) {
    SCOPED_TRACE(c.counter);
    Enter();
    // Find a generator state that leaves the logo white this frame.
    for (uint32_t s = 1;; ++s) {
      // Turns a search that finds no fitting state into a failure instead of an endless loop.
      ASSERT_LT(s, 100000u);
      funcRandSetState(s);
      int amplitude = (funcSin(c.counter * 8) * 10) >> 16;
      // Uses up the 640 column draws with the amplitude title_drow will have, so that the next
      // draw is the one deciding the flicker.
      for (int x = 0; x < 640; ++x) funcRand(amplitude);
      if (funcRand(60) != 0) {
        // The search has consumed random numbers, so the state is wound back for title_drow to
        // meet the same sequence.
        funcRandSetState(s);
        break;
      }
    }
    g_intcnt = c.counter;
    title_drow();
    // Record 23 is anchored 120 right and 13 down of its position, 350 x 162.
    int top = 180 + c.bob + 13 - 81;
    EXPECT_EQ(ScenesSpriteAt(440, top), SPR_TITLE_LOGO);
    EXPECT_NE(ScenesSpriteAt(440, top - 1), SPR_TITLE_LOGO);
    EXPECT_EQ(ScenesSpriteAt(614, top + 161), SPR_TITLE_LOGO);
    EXPECT_NE(ScenesSpriteAt(615, top + 161), SPR_TITLE_LOGO);
    EXPECT_NE(ScenesSpriteAt(614, top + 162), SPR_TITLE_LOGO);
  }

  // A flicker frame: three further draws give red, green and blue in that order.
  Enter();
  uint32_t s = 1;
  int r = 0, g = 0, b = 0;
  for (;; ++s) {
    ASSERT_LT(s, 100000u);
    funcRandSetState(s);
    // The counter is set to 0 below, where the amplitude is 0, so the column draws are replayed
    // with that argument.
    for (int x = 0; x < 640; ++x) funcRand(0);
    if (funcRand(60) == 0) {
      r = funcRand(255);
      g = funcRand(255);
      b = funcRand(255);
      break;
    }
  }
  funcRandSetState(s);
  g_intcnt = 0;
  title_drow();
  int pr, pg, pb;
  // With no bob the logo starts at row 112, so this reads a pixel 40 rows down in its centre
  // column.
  ReadRGB(g_screen, 440, 112 + 40, &pr, &pg, &pb);
  // Each channel is scaled by its draw over 255: a base of 200 with a draw of 127 gives 99. The
  // tolerance of 1 allows for rounding in the drawing.
  EXPECT_NEAR(pr, (int)(sr * (r / 255.0f)), 1);
  EXPECT_NEAR(pg, (int)(sg * (g / 255.0f)), 1);
  EXPECT_NEAR(pb, (int)(sb * (b / 255.0f)), 1);
  // Guards against draws so close to 255 that an untinted logo would also pass the three checks
  // above.
  EXPECT_FALSE(pr == sr && pg == sg && pb == sb);
}

}  // namespace
