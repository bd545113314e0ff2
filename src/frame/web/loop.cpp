// The scene loop in a browser. The game's one thread is the page's, so the
// loop cannot wait: the browser calls back once per displayed frame with
// its clock, and the game keeps its own 62.5 steps a second on any display
// by adding up the displayed frames' times. A display frame runs the steps
// that are due, at most two (one added to or dropped from the usual one),
// and what is still owed beyond one step is let go; a gap longer than a
// quarter of a second (a stall, a tab brought back) is not made up, as the
// desktop's late frame is not. A hidden tab gets no callbacks and stands
// still.
//
// Where the desktop game would end, the page's game saves, shuts down and
// starts again at the logo: a page is never left without its game.
#include "frame/web/loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "act/act.h"
#include "frame/init.h"
#include "frame/keysetup.h"
#include "frame/loading.h"
#include "frame/scene.h"
#include "frame/volume.h"
#include "platform/surface.h"
#include "platform/web/browser.h"
#include "save/gameflag.h"

namespace {

const double kStep = 16.0;    // ms per game step
const double kStall = 250.0;  // a longer gap between display frames is not made up
const int kMostSteps = 2;     // steps one display frame may run

const SceneHooks* s_table;  // the game's scenes, or the key setup's
int s_keys_next;            // the key setup is to start once the game has ended
double s_last = -1;         // the previous display frame's time
double s_owed;              // ms of game time owed to the wall clock
int s_frames;
int s_steps;  // steps since the page opened
enum { TIMES = 1500 };
float s_times[TIMES];  // ms per frame, the last TIMES frames

int s_stored[GAMEFLAG_NUM];  // the settings as last stored
int s_was_playing;

// Copies the settings file into the browser's storage (the page script's
// side, storage.js).
void Persist() {
  EM_ASM({
    if (Module['persistSaves']) Module['persistSaves']();
  });
}

// Slots that move on their own while the game runs (the play-time clock
// and the counters of shots and bullets): they are stored with the next
// change of a setting, at the end of a game or when the page is hidden,
// not every frame.
bool Running(int slot) {
  return (slot >= SAVE_PLAY_FRAMES && slot <= SAVE_PLAY_HOURS) ||
         (slot >= SAVE_ENEMY_BULLET && slot <= SAVE_GAMEOVER);
}

// Stores the settings when one of them changed (volume, difficulty, a high
// score, a key) or a game has just ended.
void StoreWhenChanged() {
  const int playing = g_scene == SCENE_ACT;
  bool changed = s_was_playing && !playing;
  s_was_playing = playing;
  for (int i = 0; i < GAMEFLAG_NUM && !changed; ++i) {
    changed = gameflag[i] != s_stored[i] && !Running(i);
  }
  if (changed) WebSaveNow();
}

// How many steps this display frame runs.
int StepsDue(double now) {
  if (s_last < 0 || now - s_last > kStall) {
    // A fresh start: one step now, the next a step later.
    s_owed = kStep / 2;
    s_last = now;
    return 1;
  }
  s_owed += now - s_last;
  s_last = now;
  const int steps = std::min(kMostSteps, static_cast<int>(s_owed / kStep));
  s_owed = std::min(s_owed - steps * kStep, kStep);
  return steps;
}

// One game frame: the scene loop's frame, its time kept for the statistics.
int GameStep(int present) {
  SetFramePresent(present);
  const double t0 = emscripten_get_now();
  const int end = SceneFrame(s_table);
  // The game's own work: the frame less handing it to the canvas.
  s_times[s_frames % TIMES] =
      static_cast<float>(emscripten_get_now() - t0 - (present ? g_WebPresentMs : 0));
  ++s_frames;
  ++s_steps;
  if (g_WebAfterFrame) g_WebAfterFrame();
  return end;
}

// The game has reached its end: saved and shut down, it waits for the page
// to start it again (WebRestart).
void EndGame() {
  ExitProgram();
  Persist();
  EM_ASM({
    if (Module['onGameEnd']) Module['onGameEnd']();
  });
}

EM_BOOL OnDisplayFrame(double now, void*) {
  const int steps = StepsDue(now);
  for (int i = 0; i < steps; ++i) {
    // Only the last step of a display frame is shown.
    if (GameStep(i == steps - 1)) {
      EndGame();
      return EM_FALSE;
    }
    StoreWhenChanged();
  }
  return EM_TRUE;
}

}  // namespace

void (*g_WebAfterFrame)();

void ResetWebFrameStats() {
  s_frames = 0;
}

// Hands the frames to the browser and returns to it for good; the game's
// end (scene 0) shuts down and saves from the last frame, and the page
// starts the game again with WebRestart.
void scenemanager() {
  RunScenes(g_SceneHooks);
}

void RunScenes(const SceneHooks* table) {
  s_table = table;
  // The page's frames have no wait to load in: everything loads first.
  FinishLoading();
  SetFrameWait(0);
  s_last = -1;
  s_was_playing = 0;
  std::copy(gameflag, gameflag + GAMEFLAG_NUM, s_stored);
  emscripten_request_animation_frame_loop(OnDisplayFrame, nullptr);
  emscripten_unwind_to_js_event_loop();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void WebSaveNow() {
  if (g_scene == SCENE_NONE && g_scene_req == SCENE_NONE) return;  // ended and saved already
  SaveGameFlag("save/config");
  std::copy(gameflag, gameflag + GAMEFLAG_NUM, s_stored);
  Persist();
}

EMSCRIPTEN_KEEPALIVE void WebRestart() {
  if (g_scene != SCENE_NONE) return;  // still running
  // The pictures of the last game go; the new one loads its own.
  for (int i = 0; i < BITMAP_NUM; ++i) ReleaseBitmap(i);
  static char name[] = "tessaroon";
  static char keys[] = "--keys";
  static char* argv[] = {name, nullptr, nullptr};
  argv[1] = s_keys_next ? keys : nullptr;
  const int argc = s_keys_next ? 2 : 1;
  s_keys_next = 0;
  SDL_main(argc, argv);
}

EMSCRIPTEN_KEEPALIVE void WebKeySetup() {
  if (KeySetupRunning()) return;
  s_keys_next = 1;
  if (g_scene == SCENE_NONE && g_scene_req == SCENE_NONE) {
    WebRestart();
    return;
  }
  SetScene(SCENE_NONE);
}

EMSCRIPTEN_KEEPALIVE int WebFrameStats(int* frames, int* median_us) {
  const int n = std::min(s_frames, static_cast<int>(TIMES));
  float sorted[TIMES];
  std::copy(s_times, s_times + n, sorted);
  std::sort(sorted, sorted + n);
  *frames = s_frames;
  *median_us = n ? static_cast<int>(sorted[n / 2] * 1000.0f) : 0;
  return 0;
}

EMSCRIPTEN_KEEPALIVE int WebGameSteps() {
  return s_steps;
}

EMSCRIPTEN_KEEPALIVE void WebGameState(int* out) {
  out[0] = g_scene;
  out[1] = scene;
  out[2] = gameflag[SAVE_DIFFICULTY];
  const long long t = ((gameflag[SAVE_PLAY_HOURS] * 60LL + gameflag[SAVE_PLAY_MINUTES]) * 60 +
                       gameflag[SAVE_PLAY_SECONDS]) *
                          60 +
                      gameflag[SAVE_PLAY_FRAMES];
  out[3] = static_cast<int>(std::max(-2147483647LL, std::min(2147483647LL, t)));
  out[4] = VolumeInEffect();
  out[5] = gameflag[SAVE_PLAYER_SHOT];
  out[6] = g_menu;
  out[7] = g_HitStop;
}

}  // extern "C"
