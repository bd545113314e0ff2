// The how-to-play pages and the credits: paging, leaving, and the drawn frames.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/scene.h"
#include "scenes/credits.h"
#include "scenes/option.h"
#include "scenes/title.h"
#include "sound/util_snd.h"
#include "support/scenes_support.h"

namespace {

// Plays scripted key frames into the how-to-play and credits scenes, then reads back the sprite,
// text or background row at chosen screen points, the select sound and the scene asked for.
// Nothing here switches scenes: a press only changes g_scene_req, so a test that goes on
// afterwards sets it back by hand. The how-to-play fixture leaves option_init to its tests because
// they enter the scene several times, while the credits fixture enters once in SetUp.
class OptionTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    g_scene = g_scene_req = SCENE_OPTION;
  }
};

// Key frames from a fresh entry, then the page drawn after the last one and the scene asked for.
struct PageCase {
  const char* name;
  std::vector<int> held;
  int sprite;  // page picture at the centre after the last frame (0: none)
  int scene;   // g_scene_req after the last frame
  bool se_last;
};

TEST_F(OptionTest, PagePaths) {
  // A 0 between two presses releases the key, without which the second press would count as
  // holding. The two "together" rows fit OK being applied before cancel: page one goes 1 + 1 - 1 =
  // 1, and page two goes to 3 and back to 2 while the title request stays.
  const PageCase cases[] = {
      {"fresh entry", {0}, 1, SCENE_OPTION, false},
      {"OK turns to page two", {TK_Z}, 2, SCENE_OPTION, true},
      {"held OK turns once", {TK_Z, TK_Z, TK_Z}, 2, SCENE_OPTION, false},
      {"OK twice leaves forward", {TK_Z, 0, TK_Z}, 3, SCENE_TITLE, true},
      {"cancel on page one leaves", {TK_X}, 0, SCENE_TITLE, true},
      {"cancel on page two goes back", {TK_Z, 0, TK_X}, 1, SCENE_OPTION, true},
      {"back and out", {TK_Z, 0, TK_X, 0, TK_X}, 0, SCENE_TITLE, true},
      {"OK and cancel together on page one", {TK_Z | TK_X}, 1, SCENE_OPTION, true},
      {"OK and cancel together on page two", {TK_Z, 0, TK_Z | TK_X}, 2, SCENE_TITLE, true},
      {"directions do nothing", {TK_UP, TK_DOWN, TK_LEFT, TK_RIGHT}, 1, SCENE_OPTION, false},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_scene = g_scene_req = SCENE_OPTION;
    // One case can end with the key held that the next one starts with, and a key still held would
    // not count as a press.
    ReleaseKeys();
    option_init();
    for (int held : c.held) Frame(option_main, option_draw, held);
    EXPECT_EQ(ScenesSpriteAt(320, 180), c.sprite);
    EXPECT_EQ(g_scene_req, c.scene);
    EXPECT_EQ(SePlayed(SE_SELECT), c.se_last);
    EXPECT_EQ(ScenesCentredTextAt(320, 344, 13), "A:NEXT B:BACK");
  }
}

// Leaves from page two without paging back, so a page number that survived release and entry would
// show up as picture 2.
TEST_F(OptionTest, EveryEntryStartsOnPageOne) {
  option_init();
  Frame(option_main, option_draw, TK_Z);
  ASSERT_EQ(ScenesSpriteAt(320, 180), 2);
  option_relese();
  option_init();
  Frame(option_main, option_draw, 0);
  EXPECT_EQ(ScenesSpriteAt(320, 180), 1);
}

class CreditsTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    g_scene = g_scene_req = SCENE_CREDITS;
    credits_init();
  }
};

TEST_F(CreditsTest, ButtonsReturnToTheTitle) {
  const int held[] = {TK_UP, TK_DOWN, TK_LEFT, TK_RIGHT};
  for (int h : held) {
    Frame(credits_main, credits_draw, h);
    EXPECT_EQ(g_scene_req, SCENE_CREDITS);
  }
  Frame(credits_main, credits_draw, TK_Z);
  EXPECT_EQ(g_scene_req, SCENE_TITLE);
  // Clears the request made by TK_Z; otherwise the last check would pass even if TK_X did nothing.
  g_scene_req = SCENE_CREDITS;
  Frame(credits_main, credits_draw, 0);
  Frame(credits_main, credits_draw, TK_X);
  EXPECT_EQ(g_scene_req, SCENE_TITLE);
}

TEST_F(CreditsTest, DrawsTheStaffOverTheBackground) {
  struct Line {
    int y;
    const char* text;
  };
  const Line lines[] = {
      {24, "TESSAROON"},       {40, "-STAFF-"},         {88, "PROGRAMMER"},
      {104, "TESSAROON TEAM"}, {136, "DESIGNERS"},      {152, "SHIPS AND ENEMIES"},
      {168, "BACKGROUNDS"},    {184, "EFFECTS"},        {200, "FONT AND PAGES"},
      {232, "MUSIC COMPOSER"}, {248, "TESSAROON TEAM"}, {296, "(C) 2026 TESSAROON TEAM"},
      {328, "A:MAIN MENU"},
  };
  g_intcnt = 0;  // no wobble this frame: the background lies at offset 0 in every column
  Frame(credits_main, credits_draw, 0);
  for (const Line& l : lines) {
    EXPECT_EQ(ScenesCentredTextAt(320, l.y, (int)std::strlen(l.text)), l.text) << l.y;
  }
  EXPECT_EQ(std::strcmp(g_CreditLine, "(C) 2026 TESSAROON TEAM"), 0);
  // Steps of 13 end at column 637, so the right edge gets its own check in the bottom corner
  // below.
  for (int x = 0; x < 640; x += 13) EXPECT_EQ(ScenesBackgroundRowAt(x, 5), 5) << x;
  EXPECT_EQ(ScenesBackgroundRowAt(639, 359), 359);
}

}  // namespace
