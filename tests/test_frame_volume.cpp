// The volume the player hears: the keys step from it, it comes back on the
// next start, and each step shows it on screen for a moment over any scene.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>

#include "frame/scene.h"
#include "frame/volume.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"
#include "support/frame_support.h"
#include "support/platform_video.h"

namespace {

// A scene that draws nothing but black, so the overlay is all there is.
void DrawBlack() {
  ClearSecondary();
}
const SceneHooks kBlack[SCENE_NUM] = {
    {}, {nullptr, nullptr, DrawBlack, nullptr}, {}, {}, {}, {}, {}, {}, {},
};

int g_key;  // the key held in the next frame of Push
void HoldKey(int, RawInput* in, void*) {
  if (g_key) in->key[g_key] = 1;
}

class VolumeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (open) HeadlessClose(0);
  }
  void Open() {
    ASSERT_EQ(HeadlessOpen(1, 32), 0);
    open = true;
  }
  // One frame with the key held, then one with everything released.
  void Push(int key) {
    g_key = key;
    HeadlessRun r{-1, 1, HoldKey, nullptr, nullptr};
    RunHeadlessScenes(r, kBlack);
    g_key = 0;
    RunHeadlessScenes(r, kBlack);
  }
  // What the mixer plays at: the music's and one effect's volume.
  static void ExpectHeard(int v) {
    EXPECT_EQ(play_bgmvol, v);
    EXPECT_EQ(play_sevol, v);
    EXPECT_EQ(Mix_VolumeMusic(-1), v);
    if (chunk[SE_SELECT]) {
      EXPECT_EQ(Mix_VolumeChunk(chunk[SE_SELECT], -1), v);
    }
  }
  // Lit pixels in the overlay's strip at the top of the screen.
  static int StripPixels() {
    int lit = 0;
    for (int y = 10; y < 40; ++y) {
      for (int x = 0; x < 640; ++x) {
        int r, g, b;
        ReadRGB(g_screen, x, y, &r, &g, &b);
        lit += (r | g | b) != 0;
      }
    }
    return lit;
  }
  Sandbox box{true, Sandbox::ASSET_DIRS};
  bool open = false;
};

// A first run plays at 59; "down" makes it quieter than that, "up" louder.
TEST_F(VolumeTest, KeysStepFromTheVolumeHeard) {
  Open();
  g_scene_req = 1;
  ExpectHeard(59);
  Push(SDLK_F1);
  ExpectHeard(49);
  Push(SDLK_F2);
  Push(SDLK_F2);
  ExpectHeard(69);
  EXPECT_EQ(gameflag[SAVE_START_VOLUME], 69);
  EXPECT_EQ(gameflag[SAVE_VOLUME], 69);
}

// The volume chosen in one run is the volume of the next; a damaged slot
// starts at the volume of a first run.
TEST_F(VolumeTest, ChosenVolumeComesBackAtTheNextStart) {
  Open();
  g_scene_req = 1;
  Push(SDLK_F1);
  Push(SDLK_F1);
  HeadlessClose(1);
  open = false;
  Open();
  ExpectHeard(39);
  struct Case {
    int slot60;
    int heard;
  };
  for (Case c : {Case{1000, 59}, Case{-5, 59}, Case{129, 59}, Case{0, 0}, Case{128, 128}}) {
    HeadlessClose(0);
    open = false;
    std::string img(GAMEFLAG_FILE_SIZE, '\0');
    for (int b = 0; b < 4; ++b)
      img[SAVE_START_VOLUME * 4 + b] = (char)((unsigned)c.slot60 >> (8 * b));
    PutFile("save/config", img);
    Open();
    ExpectHeard(c.heard);
  }
}

// The overlay shows for about a second after a push, then goes; a push in
// every scene of the game draws it too.
TEST_F(VolumeTest, OverlayShowsForASecond) {
  Open();
  g_scene_req = 1;
  Push(0);
  EXPECT_EQ(StripPixels(), 0);
  Push(SDLK_F1);
  const int lit49 = StripPixels();
  EXPECT_GT(lit49, 0) << "no volume shown after a push";
  Push(SDLK_F1);
  EXPECT_NE(StripPixels(), lit49) << "the overlay does not follow the volume";
  HeadlessRun wait{-1, VOLUME_SHOW_FRAMES - 4, nullptr, nullptr, nullptr};
  RunHeadlessScenes(wait, kBlack);
  EXPECT_GT(StripPixels(), 0) << "gone before its time";
  HeadlessRun more{-1, 4, nullptr, nullptr, nullptr};
  RunHeadlessScenes(more, kBlack);
  EXPECT_EQ(StripPixels(), 0) << "still shown after a second";
}

}  // namespace
