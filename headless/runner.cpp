// The headless runner: start-up as the game does it, then the real frame
// loop for a fixed number of frames with scripted input and no frame wait.
#include "headless/runner.h"

#include <string.h>
#include <sys/stat.h>

#include "frame/init.h"
#include "frame/loading.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"

// The script of the current run and the frame it is on.
struct RunnerInput {
  const HeadlessRun* run;
  int frame;
};

// Feeds the script's input for the current frame in place of the devices.
static void scripted_input(RawInput* out, void* user) {
  RunnerInput* ri = (RunnerInput*)user;
  memset(out, 0, sizeof(*out));
  if (ri->run->input) ri->run->input(ri->frame, out, ri->run->user);
}

static int s_present = 0;

void SetHeadlessPresent(int on) {
  s_present = on;
}

static int open_headless(int scale, int bpp, int as_the_game) {
  // Start from the state of a fresh process.
  ResetGameFlag();
  g_QuitRequest = 0;
  memset(&event, 0, sizeof(event));
  g_scene = 0;
  g_scene_req = 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1;
  main_init_config();
  gameflag[SAVE_WINDOW_SCALE] = scale;
  if (OpenScreen(bpp, 0, scale) != 0) {
    SDL_Quit();
    return -1;
  }
  if (as_the_game) {
    StartGameLoading();
  } else {
    FunctionInit();
    main_init();
  }
  return 0;
}

int HeadlessOpen(int scale, int bpp) {
  return open_headless(scale, bpp, 0);
}

int HeadlessOpenAsTheGame(int scale, int bpp) {
  return open_headless(scale, bpp, 1);
}

int RunHeadlessScenes(const HeadlessRun& run, const SceneHooks* table) {
  RunnerInput ri = {&run, 0};
  SetInputSource(scripted_input, &ri);
  SetFrameWait(0);
  SetFramePresent(s_present);
  if (run.start_scene >= 0) g_scene_req = run.start_scene;
  int done = 0;
  while (done < run.frames) {
    ri.frame = done;
    int end = SceneFrame(table);
    if (run.after_frame) run.after_frame(done, run.user);
    ++done;
    if (end) break;
  }
  SetFrameWait(1);
  SetFramePresent(1);
  SetInputSource(nullptr, nullptr);
  return done;
}

int RunHeadless(const HeadlessRun& run) {
  return RunHeadlessScenes(run, g_SceneHooks);
}

void HeadlessClose(int save) {
  StopLoading();
  soundStopBgm(0);
  soundStopSeAll();
  soundRelease();
  if (save) {
    mkdir("save", 0777);
    SaveGameFlag("save/config");
  }
  closePAD();
  // The game leaves its surfaces to process exit; a test process opens and
  // closes many times, so free them here.
  if (g_surface_bakup) SwapToSecondary(0);
  for (int i = 0; i < BITMAP_NUM; ++i) ReleaseBitmap(i);
  SDL_Quit();
  g_screen = nullptr;
}
