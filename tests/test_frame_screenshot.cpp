// The screenshot key: the PNG holds exactly the frame's picture at every
// depth the game draws in, numbers go up and never replace a file that is
// there, a failure leaves nothing behind and says why, and the key takes one
// shot per press.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "frame/scene.h"
#include "frame/screenshot.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "platform/notice.h"
#include "support/platform_video.h"
#include "support/support.h"

namespace {

// The picture of a PNG file as 8-bit RGB, or empty when it cannot be read.
std::vector<png_byte> ReadPng(const std::string& path, int* w, int* h) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
  *w = static_cast<int>(image.width);
  *h = static_cast<int>(image.height);
  return px;
}

// The picture in the top-left corner of the drawing target, as RGB.
std::vector<png_byte> Frame() {
  std::vector<png_byte> px;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x) {
      int r, g, b;
      ReadRGB(g_screen, x, y, &r, &g, &b);
      px.push_back(static_cast<png_byte>(r));
      px.push_back(static_cast<png_byte>(g));
      px.push_back(static_cast<png_byte>(b));
    }
  return px;
}

std::string ShotPath(int n) {
  char name[64];
  snprintf(name, sizeof name, "save/screenshots/tessaroon-%04d.png", n);
  return name;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

int g_f12_frames;  // frames in which the input below holds F12
void HoldF12(int frame, RawInput* in, void*) {
  if (frame < g_f12_frames) in->key[SDLK_F12] = 1;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void Open(int bpp) {
    ASSERT_EQ(HeadlessOpen(1, bpp), 0);
    open_ = true;
    ClearNotices();
    // The title with its pictures and colours: a frame worth comparing.
    HeadlessRun r{SCENE_TITLE, 30, nullptr, nullptr, nullptr};
    RunHeadless(r);
  }
  void TearDown() override {
    ClearNotices();
    if (open_) HeadlessClose(0);
  }
  Sandbox box{true, Sandbox::ASSET_DIRS};
  bool open_ = false;
};

TEST_F(ScreenshotTest, ThePngIsTheFrameAtEveryDepth) {
  for (int bpp : {32, 16, 8}) {
    SCOPED_TRACE(bpp);
    Open(bpp);
    const int n = TakeScreenshot();
    ASSERT_GE(n, 1);
    int w = 0, h = 0;
    const std::vector<png_byte> png = ReadPng(ShotPath(n), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    EXPECT_EQ(png == Frame(), true) << "the PNG differs from the frame";
    ASSERT_NE(NoticeShowing(), nullptr);
    EXPECT_EQ(std::string(NoticeShowing()),
              "SCREENSHOT SAVED: " + std::string("SAVE/SCREENSHOTS/TESSAROON-000") +
                  std::to_string(n) + ".PNG");
    HeadlessClose(0);
    open_ = false;
  }
}

// A number already taken, by a file or by a link, is passed over untouched.
TEST_F(ScreenshotTest, NumbersGoUpAndNothingThereIsReplaced) {
  ASSERT_EQ(mkdir("save/screenshots", 0777), 0);
  PutFile(ShotPath(1), "the player's own file");
  PutFile("elsewhere", "not to be written through a link");
  ASSERT_EQ(symlink("../../elsewhere", ShotPath(2).c_str()), 0);
  Open(32);
  EXPECT_EQ(TakeScreenshot(), 3);
  EXPECT_EQ(TakeScreenshot(), 4);
  EXPECT_EQ(ReadWholeFile(ShotPath(1)), "the player's own file");
  EXPECT_EQ(ReadWholeFile("elsewhere"), "not to be written through a link");
  int w = 0, h = 0;
  EXPECT_EQ(ReadPng(ShotPath(4), &w, &h).size(), 640u * 360u * 3u);
}

TEST_F(ScreenshotTest, AFolderInTheWaySaysWhyAndLeavesNothing) {
  PutFile("save/screenshots", "a file where the folder goes");
  Open(32);
  EXPECT_EQ(TakeScreenshot(), -1);
  ASSERT_NE(NoticeShowing(), nullptr);
  EXPECT_EQ(std::string(NoticeShowing()), "COULD NOT SAVE THE SCREENSHOT: NOT A DIRECTORY");
  EXPECT_EQ(ReadWholeFile("save/screenshots"), "a file where the folder goes");
}

// F12 through the frame loop: one shot per press, however long it is held.
TEST_F(ScreenshotTest, OneShotPerPressOfTheKey) {
  Open(32);
  struct Case {
    int held_frames;
    int shots;
  } cases[] = {{1, 1}, {10, 1}, {0, 0}};
  int taken = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held_frames);
    g_f12_frames = c.held_frames;
    HeadlessRun r{-1, 12, HoldF12, nullptr, nullptr};
    RunHeadless(r);
    taken += c.shots;
    EXPECT_EQ(Exists(ShotPath(taken)), taken > 0);
    EXPECT_EQ(Exists(ShotPath(taken + 1)), false);
  }
}

}  // namespace
