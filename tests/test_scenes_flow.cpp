// The front-end scenes in the real scene loop: logo, title, option, credits and quitting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/scene.h"
#include "headless/runner.h"
#include "save/gameflag.h"
#include "support/keys.h"
#include "support/support.h"

namespace {

// One scripted frame: the keys held and the scene current after it.
struct FlowFrame {
  unsigned held;  // TestKey bits
  int scene;
};

struct FlowRun {
  std::vector<FlowFrame> frames;
  std::vector<int> scenes;
  std::vector<int> levels;
  int ran = 0;  // frames the loop ran
};

void FlowInput(int frame, RawInput* in, void* user) {
  const FlowRun* run = static_cast<const FlowRun*>(user);
  if (frame >= (int)run->frames.size()) return;
  HoldTestKeys(run->frames[frame].held, in);
}

void FlowAfter(int, void* user) {
  FlowRun* run = static_cast<FlowRun*>(user);
  run->scenes.push_back(g_scene);
  run->levels.push_back(GetSaveDate(SAVE_DIFFICULTY));
}

// Runs a script from a start scene in a fresh temporary working directory.
FlowRun RunFlow(int start_scene, int frames, const std::vector<FlowFrame>& script) {
  FlowRun run;
  run.frames = script;
  std::string dir = MakeTempDir("scenes-flow");
  if (dir.empty()) return run;
  {
    ScopedCwd cwd(dir);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (HeadlessOpen(1, 32) == 0) {
      HeadlessRun h = {start_scene, frames, FlowInput, FlowAfter, &run};
      run.ran = RunHeadless(h);
      HeadlessClose(0);
    }
  }
  RemoveTree(dir);
  return run;
}

int FirstFrameIn(const FlowRun& run, int scene) {
  for (size_t i = 0; i < run.scenes.size(); ++i) {
    if (run.scenes[i] == scene) return (int)i;
  }
  return -1;
}

TEST(ScenesFlow, MenuRoundTripAndExitKeepTheDifficulty) {
  const std::vector<FlowFrame> script = {
      {TK_Z, 5},  // the logo is skipped at once
      {0, 1},    {TK_RIGHT, 1}, {0, 1},    {TK_RIGHT, 1}, {0, 1}, {TK_DOWN, 1},
      {0, 1},    {TK_Z, 1},                            // HOW TO PLAY
      {0, 3},    {TK_Z, 3},     {0, 3},    {TK_Z, 3},  // page two, then back to the title
      {0, 1},    {TK_DOWN, 1},  {0, 1},    {TK_DOWN, 1},  {0, 1}, {TK_Z, 1},  // CREDITS
      {0, 8},    {TK_UP, 8},    {TK_X, 8},  // directions do nothing there
      {0, 1},    {TK_UP, 1},    {0, 1},    {TK_LEFT, 1},  {0, 1}, {TK_Z, 1},  // EXIT
      {0, 0},
  };
  FlowRun run = RunFlow(SCENE_LOGO, 200, script);
  EXPECT_EQ(run.ran, (int)script.size()) << "the loop ends in the frame EXIT takes effect";
  ASSERT_EQ(run.scenes.size(), script.size());
  for (size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(run.scenes[i], script[i].scene) << "frame " << i;
  }
  // Written back when the title is left, each time it is left.
  const int start_level = run.levels[0];
  ASSERT_TRUE(start_level >= 0 && start_level <= 3);
  const int two_right = (start_level + 2) % 4;
  const int one_left = two_right == 0 ? 3 : two_right - 1;
  EXPECT_EQ(run.levels[8], start_level);
  EXPECT_EQ(run.levels[9], two_right);
  EXPECT_EQ(run.levels.back(), one_left);
}

// An untouched logo hands over to the title after 120 + 1200 frames and two black ones.
TEST(ScenesFlow, UntouchedLogoReachesTheTitle) {
  FlowRun run = RunFlow(SCENE_LOGO, 1330, {});
  ASSERT_EQ(run.scenes.size(), 1330u);
  EXPECT_EQ(run.scenes[0], SCENE_LOGO);
  EXPECT_EQ(FirstFrameIn(run, SCENE_TITLE), 1322);
}

// A button in the ending goes to the logo in the next frame, and on to the title from there.
TEST(ScenesFlow, EndingButtonGoesToTheLogo) {
  FlowRun run =
      RunFlow(SCENE_ENDING, 8, {{0, 4}, {0, 4}, {TK_X, 4}, {0, 5}, {0, 5}, {TK_Z, 5}, {0, 1}});
  ASSERT_EQ(run.scenes.size(), 8u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(run.scenes[i], run.frames[i].scene) << "frame " << i;
}

}  // namespace
