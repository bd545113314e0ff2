// The ending: the timing of its 24 steps, what each kind of step draws, and leaving it.
#include <gtest/gtest.h>

#include <vector>

#include "frame/scene.h"
#include "platform/charcode.h"
#include "scenes/ending.h"
#include "sound/util_snd.h"
#include "support/scenes_support.h"

namespace {

class EndingTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    g_scene = g_scene_req = SCENE_ENDING;
    ending_init();
  }
  // Runs update steps only until the sequence reaches step n; returns false if it never does.
  bool RunUntilSeq(int n) {
    for (int i = 0; i < 20000 && GetEndingSeq() < n; ++i) Frame(ending_main, nullptr, 0);
    return GetEndingSeq() == n;
  }
  void Step(int held) { Frame(ending_main, ending_drow, held); }
};

// The tile a fade level shows: 117 + min(level / 30, 3), none at 0.
int TileFor(int level) {
  if (level <= 0) return 0;
  int step = level / 30;
  return 117 + (step > 3 ? 3 : step);
}

enum Kind { FADE_IN_FIRST, FADE_IN, REVEAL, WAIT180, WAIT360, FADE_OUT, WIPE };

// How many frames each step lasts; a reveal needs 389 countdown steps on even frame
// counters, so its length depends on the counter it starts at.
TEST_F(EndingTest, StepTimings) {
  const Kind kinds[23] = {FADE_IN_FIRST, REVEAL,   WAIT180, FADE_OUT, FADE_IN, REVEAL,
                          WAIT180,       FADE_OUT, FADE_IN, REVEAL,   WAIT180, FADE_OUT,
                          FADE_IN,       REVEAL,   WAIT180, FADE_OUT, FADE_IN, REVEAL,
                          WAIT180,       WIPE,     REVEAL,  WAIT360,  FADE_OUT};
  std::vector<int> ends;  // frame (1-based) in which each step ended
  int frame = 0;
  while (GetEndingSeq() < 23 && frame < 20000) {
    int before = GetEndingSeq();
    Frame(ending_main, nullptr, 0);
    ++frame;
    ASSERT_EQ(g_scene_req, SCENE_ENDING) << "frame " << frame;
    if (GetEndingSeq() != before) {
      ASSERT_EQ(GetEndingSeq(), before + 1) << "frame " << frame;
      ends.push_back(frame);
    }
  }
  ASSERT_EQ(ends.size(), 23u);
  int prev = 0;
  for (int k = 0; k < 23; ++k) {
    int expect = 0;
    switch (kinds[k]) {
      case FADE_IN_FIRST:
        expect = 160;
        break;
      case FADE_IN:
        expect = 141;
        break;
      case FADE_OUT:
        expect = 141;
        break;
      case WAIT180:
        expect = 181;
        break;
      case WAIT360:
        expect = 361;
        break;
      case WIPE:
        expect = 32;
        break;
      case REVEAL:
        expect = prev % 2 == 0 ? 777 : 778;
        break;  // first reveal frame's counter
    }
    EXPECT_EQ(ends[k] - prev, expect) << "step " << k;
    prev = ends[k];
  }
  EXPECT_NEAR(prev, 7400, 100);
  // From step 23 on the logo is asked for, every frame.
  Frame(ending_main, nullptr, 0);
  EXPECT_EQ(g_scene_req, SCENE_LOGO);
  g_scene_req = SCENE_ENDING;
  Frame(ending_main, nullptr, 0);
  EXPECT_EQ(g_scene_req, SCENE_LOGO);
}

TEST_F(EndingTest, FirstFadeIn) {
  for (int frame = 1; frame <= 160; ++frame) {
    Step(0);
    int tile = TileFor(160 - frame);
    EXPECT_EQ(ScenesSpriteAt(100, 100), tile ? tile : SPR_ENDING_PIC0) << "frame " << frame;
  }
  EXPECT_EQ(GetEndingSeq(), 1);
}

// After a fade-out the next fade-in draws the levels 140 down to 1 over the next picture.
TEST_F(EndingTest, FadeInAfterFadeOut) {
  ASSERT_TRUE(RunUntilSeq(4));
  for (int level = 140; level >= 0; --level) {
    Step(0);
    int tile = TileFor(level);
    EXPECT_EQ(ScenesSpriteAt(100, 100), tile ? tile : 129) << "level " << level;
  }
  EXPECT_EQ(GetEndingSeq(), 5);
  // The reveal then lays picture 135 over it from the top.
  ASSERT_TRUE(RunUntilSeq(6));
  Step(0);
  EXPECT_EQ(ScenesSpriteAt(100, 100), 135);
  EXPECT_EQ(ScenesSpriteAt(100, 359), 135);
  EXPECT_EQ(ScenesSpriteAt(100, 0), 129) << "row 0 is never revealed";
}

// Twenty strips of picture 133 widen by a pixel a frame; no tiles meanwhile.
TEST_F(EndingTest, StripWipe) {
  ASSERT_TRUE(RunUntilSeq(19));
  for (int w = 1; w <= 31; ++w) {
    Step(0);
    ASSERT_EQ(GetEndingSeq(), 19);
    for (int x0 = 0; x0 < 640; x0 += 32) {
      EXPECT_EQ(ScenesSpriteAt(x0 + w - 1, 100), 133) << "width " << w << " strip " << x0;
      EXPECT_EQ(ScenesSpriteAt(x0 + w, 100), 138) << "width " << w << " strip " << x0;
      EXPECT_EQ(ScenesSpriteAt(x0, 359), 133);
    }
  }
  Step(0);
  EXPECT_EQ(GetEndingSeq(), 20);
  // Now picture 133 with 139 to be revealed, under the title logo (anchored 120 right, 13 down).
  EXPECT_EQ(ScenesSpriteAt(100, 100), 133);
  EXPECT_EQ(ScenesSpriteAt(460, 273), SPR_TITLE_LOGO);
  EXPECT_EQ(ScenesSpriteAt(285, 192), SPR_TITLE_LOGO);
  EXPECT_NE(ScenesSpriteAt(284, 192), SPR_TITLE_LOGO);
  EXPECT_NE(ScenesSpriteAt(285, 191), SPR_TITLE_LOGO);
  ASSERT_TRUE(RunUntilSeq(21));
  Step(0);
  EXPECT_EQ(ScenesSpriteAt(100, 100), 139);
  EXPECT_EQ(ScenesSpriteAt(460, 273), SPR_TITLE_LOGO);
  // The last fade-out darkens over both.
  ASSERT_TRUE(RunUntilSeq(23));
  Step(0);
  EXPECT_EQ(ScenesSpriteAt(460, 273), 120);
}

TEST_F(EndingTest, ButtonsGoToTheLogo) {
  struct Case {
    int seq;
    int held;
  };
  const Case cases[] = {{0, TK_Z}, {0, TK_X}, {2, TK_Z}, {19, TK_X}, {22, TK_Z}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seq);
    g_scene = g_scene_req = SCENE_ENDING;
    ReleaseKeys();
    ending_init();
    ASSERT_TRUE(RunUntilSeq(c.seq));
    Step(TK_UP | TK_DOWN | TK_LEFT | TK_RIGHT);
    EXPECT_EQ(g_scene_req, SCENE_ENDING) << "directions do nothing";
    Step(c.held);
    EXPECT_EQ(g_scene_req, SCENE_LOGO);
  }
}

TEST_F(EndingTest, MusicRunsFromEntryToRelease) {
  EXPECT_EQ(musicPlayNum, BGM_TITLE);
  ending_relese();
  EXPECT_EQ(musicPlayNum, -1);
}

}  // namespace
