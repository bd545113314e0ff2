// The game in a real window for the end-to-end runs, counting what it hands
// to the window system: it plays a recorded game at its own pace, minimises
// its window and checks that no frame is presented while it stays minimised
// (the play clock still running), then is shown again by the caller
// (xdotool) and checks that presenting resumes; the same for the window
// hidden outright (unmapped) by the caller.
//   window_probe RUN_DIR REPLAY
// Exits 0 when all held, 1 with a line saying what did not.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "frame/display.h"
#include "frame/init.h"
#include "frame/scene.h"
#include "frame/window.h"
#include "headless/replay.h"
#include "platform/function.h"
#include "platform/present.h"
#include "save/gameflag.h"

namespace {

Replay g_replay;
size_t g_at;

void ReplayInput(RawInput* out, void*) {
  RawInputFromEvents(g_at < g_replay.input.size() ? g_replay.input[g_at] : 0, out);
}

void Frames(int n) {
  for (int i = 0; i < n; ++i) {
    SceneFrame(g_SceneHooks);
    ++g_at;
  }
}

// Frames until the window's visibility is as wanted; false after ten seconds.
bool FramesUntilVisible(int visible) {
  for (int i = 0; i < 625; ++i) {
    if (WindowVisible() == visible) return true;
    Frames(1);
  }
  return false;
}

int Fail(const char* what) {
  printf("FAIL: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: window_probe RUN_DIR REPLAY");
  if (ReplayLoad(&g_replay, argv[2]) != 0) return Fail("the replay did not load");
  PresentHints();
  if (StartVideo() != 0 || chdir(argv[1]) != 0) return Fail("no video or no run directory");
  main_init_config();
  if (OpenScreen(32, 0, 1) != 0) return Fail("no window");
  FunctionInit();
  main_init();
  ReplayStart(g_replay);
  SetInputSource(ReplayInput, nullptr);
  SetFrameWait(1);
  SetFramePresent(1);
  Frames(120);
  const long played = PresentedFrames();
  if (played < 60) return Fail("fewer than 60 of 120 frames of play presented");
  SDL_WM_IconifyWindow();
  if (!FramesUntilVisible(0)) return Fail("the window did not report being minimised");
  const long hidden = PresentedFrames();
  const int clock = gameflag[SAVE_PLAY_FRAMES] + 60 * gameflag[SAVE_PLAY_SECONDS];
  Frames(125);
  if (PresentedFrames() != hidden) return Fail("frames presented while minimised");
  if (gameflag[SAVE_PLAY_FRAMES] + 60 * gameflag[SAVE_PLAY_SECONDS] == clock)
    return Fail("the play clock stood still while minimised");
  printf("minimised\n");
  fflush(stdout);
  // The caller shows the window again.
  if (!FramesUntilVisible(1)) return Fail("the window did not come back");
  const long back = PresentedFrames();
  Frames(60);
  const long after = PresentedFrames() - back;
  if (after < 1) return Fail("nothing presented once shown again");
  printf("shown\n");
  fflush(stdout);
  // The caller now hides the window outright (unmaps it), then maps it again.
  if (!FramesUntilVisible(0)) return Fail("the window did not report being hidden");
  const long unmapped = PresentedFrames();
  Frames(60);
  if (PresentedFrames() != unmapped) return Fail("frames presented while hidden");
  printf("hidden\n");
  fflush(stdout);
  if (!FramesUntilVisible(1)) return Fail("the window did not come back from hiding");
  const long again = PresentedFrames();
  Frames(60);
  if (PresentedFrames() - again < 1) return Fail("nothing presented once mapped again");
  printf(
      "ok: %ld frames presented in play, 0 in 125 minimised, %ld after, 0 in 60 hidden, %ld "
      "after\n",
      hidden, after, PresentedFrames() - again);
  ExitProgram();
  return 0;
}
