// The scene loop in a browser. The game's one thread is the page's, so the
// loop cannot wait: the browser calls back once per displayed frame, and a
// game frame runs whenever its 16 ms step is due. A frame more than a step
// late is not made up (as on the desktop), so on a 60 Hz display the game
// runs one frame per display frame; on faster displays it keeps 62.5 frames
// a second. A hidden tab gets no callbacks: the game stands still.
#include "frame/web/loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "act/act.h"
#include "frame/init.h"
#include "frame/scene.h"
#include "platform/web/web_sdl.h"
#include "save/gameflag.h"

namespace {

const double kStep = 16.0;  // ms per game frame
const double kSlack = 1.0;  // display callbacks come a little early or late

double s_mark = -1;  // when the last frame was due
int s_frames;
enum { TIMES = 1500 };
float s_times[TIMES];  // ms per frame, the last TIMES frames

// Copies the settings file into the browser's storage (the page script's
// side, storage.js).
void Persist() {
  EM_ASM({
    if (Module['persistSaves']) Module['persistSaves']();
  });
}

EM_BOOL OnDisplayFrame(double now, void*) {
  if (s_mark >= 0 && now - s_mark < kStep - kSlack) return EM_TRUE;
  s_mark = (s_mark < 0 || now - s_mark >= 2 * kStep) ? now : s_mark + kStep;
  const double t0 = emscripten_get_now();
  const int end = SceneFrame(g_SceneHooks);
  // The game's own work: the frame less handing it to the canvas.
  s_times[s_frames % TIMES] = static_cast<float>(emscripten_get_now() - t0 - g_WebPresentMs);
  ++s_frames;
  if (g_WebAfterFrame) g_WebAfterFrame();
  if (!end) return EM_TRUE;
  ExitProgram();
  Persist();
  EM_ASM({
    if (Module['onGameEnd']) Module['onGameEnd']();
  });
  return EM_FALSE;
}

}  // namespace

void (*g_WebAfterFrame)();

void ResetWebFrameStats() {
  s_frames = 0;
}

void RunScenesInBrowser() {
  SetFrameWait(0);
  emscripten_request_animation_frame_loop(OnDisplayFrame, nullptr);
  emscripten_unwind_to_js_event_loop();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void WebSaveNow() {
  if (g_scene == SCENE_NONE && g_scene_req == SCENE_NONE) return;  // ended and saved already
  SaveGameFlag("save/config");
  Persist();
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

EMSCRIPTEN_KEEPALIVE void WebGameState(int* out) {
  out[0] = g_scene;
  out[1] = scene;
  out[2] = gameflag[SAVE_DIFFICULTY];
  const long long t = ((gameflag[SAVE_PLAY_HOURS] * 60LL + gameflag[SAVE_PLAY_MINUTES]) * 60 +
                       gameflag[SAVE_PLAY_SECONDS]) *
                          60 +
                      gameflag[SAVE_PLAY_FRAMES];
  out[3] = static_cast<int>(std::max(-2147483647LL, std::min(2147483647LL, t)));
  out[4] = gameflag[SAVE_VOLUME];
  out[5] = gameflag[SAVE_PLAYER_SHOT];
}

}  // extern "C"
