// The logo scene: skipping, its timeline, the tile fade and the line reveal.
#include <gtest/gtest.h>

#include "frame/scene.h"
#include "platform/charcode.h"
#include "scenes/logo.h"
#include "sound/util_snd.h"
#include "support/scenes_support.h"

namespace {

class LogoTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    g_scene = g_scene_req = SCENE_LOGO;
    logo_init();
  }
  void Step(int held) { Frame(logo_main, logo_drow, held); }
};

// What a frame of the logo shows at a spot where no row of the second picture is revealed yet.
int Shown() {
  return ScenesSpriteAt(100, 100);
}

TEST_F(LogoTest, EitherButtonGoesToTheTitleAtOnce) {
  struct Case {
    int frames_before;
    int held;
  };
  const Case cases[] = {{0, TK_Z}, {0, TK_X}, {119, TK_Z}, {500, TK_X}, {1319, TK_Z}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames_before);
    g_scene = g_scene_req = SCENE_LOGO;
    ReleaseKeys();
    logo_init();
    for (int i = 0; i < c.frames_before; ++i) Frame(logo_main, nullptr, 0);
    EXPECT_EQ(g_scene_req, SCENE_LOGO);
    Frame(logo_main, nullptr, c.held);
    EXPECT_EQ(g_scene_req, SCENE_TITLE);
  }
  // The direction keys do not skip.
  g_scene = g_scene_req = SCENE_LOGO;
  logo_init();
  Frame(logo_main, nullptr, TK_UP | TK_DOWN | TK_LEFT | TK_RIGHT);
  EXPECT_EQ(g_scene_req, SCENE_LOGO);
}

TEST_F(LogoTest, EntryStopsTheMusic) {
  soundPlayBgm(BGM_TITLE);
  ASSERT_EQ(musicPlayNum, BGM_TITLE);
  logo_init();
  EXPECT_EQ(musicPlayNum, -1);
}

// Frame by frame (1-based): what shows at a spot the reveal reaches late, and when the title
// is asked for.
TEST_F(LogoTest, TimelineOfAnUntouchedLogo) {
  struct Mark {
    int frame;
    int shown;
  };
  const Mark marks[] = {
      {1, 120},    {30, 120},   {31, 119},   {60, 119},   {61, 118},   {90, 118},
      {91, 117},   {120, 117},  {121, 20},   {1199, 22},  {1200, 117}, {1229, 117},
      {1230, 118}, {1260, 119}, {1290, 120}, {1320, 120}, {1321, 0},   {1322, 0},
  };
  size_t next = 0;
  for (int frame = 1; frame <= 1322; ++frame) {
    Step(0);
    if (next < sizeof marks / sizeof marks[0] && marks[next].frame == frame) {
      EXPECT_EQ(Shown(), marks[next].shown) << "frame " << frame;
      ++next;
    }
    EXPECT_EQ(g_scene_req, frame < 1322 ? SCENE_LOGO : SCENE_TITLE) << "frame " << frame;
  }
  EXPECT_EQ(next, sizeof marks / sizeof marks[0]);
}

// Row i of the second picture appears after i + 30 countdown steps, one every other frame;
// row 0 never does.
TEST_F(LogoTest, LineRevealBuildsFromTheTop) {
  const int rows[] = {1, 2, 100, 180, 358, 359};
  int appeared[360];
  for (int& a : appeared) a = -1;
  for (int frame = 1; frame <= 1320; ++frame) {
    Step(0);
    for (int row : rows) {
      bool shown = ScenesSpriteAt(5, row) == SPR_LOGO2 && ScenesSpriteAt(639, row) == SPR_LOGO2;
      if (shown && appeared[row] < 0) appeared[row] = frame;
      if (!shown && appeared[row] >= 0 && frame < 1200) ADD_FAILURE() << "row " << row << " hid";
    }
    if (frame < 1200) {
      ASSERT_NE(ScenesSpriteAt(320, 0), SPR_LOGO2) << "row 0 at frame " << frame;
    }
  }
  // The reveal counts on even frame counters; frame n runs with counter n - 1.
  for (int row : rows) EXPECT_EQ(appeared[row], 121 + 2 * (row + 30)) << "row " << row;
}

TEST_F(LogoTest, TileGridCoversTheScreen) {
  Step(0);
  // 21 x 20 tiles of 36 pixels centred 32 apart: every visible pixel is covered.
  for (int y = 0; y < 360; y += 7) {
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(ScenesSpriteAt(x, y), 120) << x << "," << y;
  }
  ASSERT_EQ(ScenesSpriteAt(639, 359), 120);
  // Without tiles the first picture fills the screen (it is 642 x 362 centred on 320, 180).
  for (int i = 0; i < 120; ++i) Step(0);
  EXPECT_EQ(ScenesSpriteAt(0, 359), SPR_LOGO1);
  EXPECT_EQ(ScenesSpriteAt(639, 1), SPR_LOGO1);
}

}  // namespace
