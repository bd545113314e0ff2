// Notices to the player: the text as the font shows it, one notice after
// another for a fixed number of frames, and drawn over any scene at the
// bottom of the picture as the font draws those lines itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/scene.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "platform/notice.h"
#include "support/platform_video.h"
#include "support/support.h"

namespace {

// Counts down the notice showing n times.
void Frames(int n) {
  for (int i = 0; i < n; ++i) move_notice();
}

std::string Showing() {
  const char* t = NoticeShowing();
  return t ? t : "(none)";
}

TEST(NoticeText, LettersTheFontHasAndGapsForTheRest) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"save/screenshots/0001.png", "SAVE/SCREENSHOTS/0001.PNG"},
      {"Could not save: No space left", "COULD NOT SAVE: NO SPACE LEFT"},
      {"boot01_1.bmp, missing", "BOOT01-1.BMP. MISSING"},
      {"tabs\tand ~ braces {}", "TABS AND   BRACES   "},
      {"(100%) #1 'a' \"b\" +-*/=?!", "(100%) #1 'A' \"B\" +-*/=?!"},
      {"\xc3\xa9t\xc3\xa9", "  T  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearNotices();
    ShowNotice(c.text);
    EXPECT_EQ(Showing(), c.shown);
  }
  ClearNotices();
  ShowNotice(std::string(200, 'A').c_str());
  EXPECT_EQ(Showing(), std::string(NOTICE_TEXT_MAX, 'A'));
  ClearNotices();
  ShowNotice(nullptr);
  EXPECT_EQ(NoticeShowing(), nullptr);
}

TEST(NoticeQueue, EachShowsItsFramesInTurn) {
  ClearNotices();
  ShowNotice("FIRST");
  ShowNotice("SECOND");
  Frames(NOTICE_SHOW_FRAMES - 1);
  EXPECT_EQ(Showing(), "FIRST");
  Frames(1);
  EXPECT_EQ(Showing(), "SECOND");
  Frames(NOTICE_SHOW_FRAMES - 1);
  EXPECT_EQ(Showing(), "SECOND");
  Frames(1);
  EXPECT_EQ(NoticeShowing(), nullptr);
  Frames(3);
  EXPECT_EQ(NoticeShowing(), nullptr);
  // A notice after a quiet spell gets its full time.
  ShowNotice("THIRD");
  Frames(NOTICE_SHOW_FRAMES - 1);
  EXPECT_EQ(Showing(), "THIRD");
  ClearNotices();
}

TEST(NoticeQueue, AFullQueueKeepsTheNewestLast) {
  ClearNotices();
  const char* texts[] = {"A", "B", "C", "D", "E"};
  for (const char* t : texts) ShowNotice(t);
  std::vector<std::string> seen;
  while (NoticeShowing()) {
    seen.push_back(Showing());
    Frames(NOTICE_SHOW_FRAMES);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "E"}));
}

// The picture with nothing but black under the overlays.
void DrawBlack() {
  ClearSecondary();
}
const SceneHooks kBlack[SCENE_NUM] = {
    {}, {nullptr, nullptr, DrawBlack, nullptr}, {}, {}, {}, {}, {}, {}, {},
};

// The lines drawn by the font itself, centred, the last one at the bottom.
std::vector<std::string> g_lines;
void DrawLines() {
  ClearSecondary();
  const int n = static_cast<int>(g_lines.size());
  for (int i = 0; i < n; ++i) DarwFont(g_lines[i].c_str(), 320, 336 - 18 * (n - 1 - i), 1);
}
const SceneHooks kLines[SCENE_NUM] = {
    {}, {nullptr, nullptr, DrawLines, nullptr}, {}, {}, {}, {}, {}, {}, {},
};

std::vector<Uint32> Pixels() {
  std::vector<Uint32> px;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x) {
      int r, g, b;
      ReadRGB(g_screen, x, y, &r, &g, &b);
      px.push_back(static_cast<Uint32>(r << 16 | g << 8 | b));
    }
  return px;
}

class NoticeDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HeadlessOpen(1, 32), 0);
    ClearNotices();
    g_scene_req = 1;
  }
  void TearDown() override {
    ClearNotices();
    HeadlessClose(0);
  }
  // The picture of n frames of the black scene.
  static std::vector<Uint32> AfterFrames(int n) {
    HeadlessRun r{-1, n, nullptr, nullptr, nullptr};
    RunHeadlessScenes(r, kBlack);
    return Pixels();
  }
  static std::vector<Uint32> Reference(std::vector<std::string> lines) {
    g_lines = lines;
    HeadlessRun r{-1, 1, nullptr, nullptr, nullptr};
    RunHeadlessScenes(r, kLines);
    return Pixels();
  }
  Sandbox box{true, Sandbox::ASSET_DIRS};
};

TEST_F(NoticeDrawTest, DrawnForItsFramesInLinesThatFit) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"screenshot saved", {"SCREENSHOT SAVED"}},
      {"another game is running in this folder: this one will not save",
       {"ANOTHER GAME IS RUNNING IN THIS", "FOLDER: THIS ONE WILL NOT SAVE"}},
      {"screenshot save/screenshots/tessaroon-0001.png",
       {"SCREENSHOT SAVE/SCREENSHOTS/", "TESSAROON-0001.PNG"}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOP",
       {std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH"), "IJKLMNOP"}},
  };
  const std::vector<Uint32> black = AfterFrames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Uint32> want = Reference(c.lines);
    ASSERT_NE(want, black);
    ShowNotice(c.text);
    EXPECT_EQ(AfterFrames(1) == want, true) << "the first frame";
    EXPECT_EQ(AfterFrames(NOTICE_SHOW_FRAMES - 1) == want, true) << "the last frame";
    EXPECT_EQ(AfterFrames(1) == black, true) << "shown too long";
  }
}

}  // namespace
