// The scene loop: input, scene switch and update, draw, system keys, the
// 16 ms frame wait with the play-time clock, and presenting the frame.
#include "frame/scene.h"

#include <time.h>

#include "act/act.h"
#include "frame/focus.h"
#include "frame/loading.h"
#include "frame/padwatch.h"
#include "frame/screenshot.h"
#include "frame/volume.h"
#include "frame/window.h"
#include "platform/function.h"
#include "platform/notice.h"
#include "platform/present.h"
#include "platform/xkeys.h"
#include "replay/record.h"
#include "save/gameflag.h"
#include "scenes/credits.h"
#include "scenes/ending.h"
#include "scenes/logo.h"
#include "scenes/option.h"
#include "scenes/title.h"
#include "sound/util_snd.h"

int g_DebugKeyStat;
uint32_t prvTickCount;
uint32_t nowTick;
SDL_Event event;

const SceneHooks g_SceneHooks[SCENE_NUM] = {
    {nullptr, nullptr, nullptr, nullptr},                        // 0 none
    {title_init, title_main, title_drow, title_relese},          // 1 title
    {act_init, act_main, act_draw, act_relese},                  // 2 play
    {option_init, option_main, option_draw, option_relese},      // 3 option
    {ending_init, ending_main, ending_drow, ending_relese},      // 4 ending
    {logo_init, logo_main, logo_drow, logo_relese},              // 5 logo
    {nullptr, nullptr, nullptr, nullptr},                        // 6 reserved
    {nullptr, nullptr, nullptr, nullptr},                        // 7 reserved
    {credits_init, credits_main, credits_draw, credits_relese},  // 8 credits
};

static int s_frame_wait = 1;
static int s_frame_present = 1;

// The hooks of a scene id, or null for an id that has none.
static const SceneHooks* hooks_of(const SceneHooks* table, int id) {
  if (id < 1 || id >= SCENE_NUM) return nullptr;
  return &table[id];
}

// One update step: the requested switch (leave, then enter), then the update
// hook. Returns 1 when the loop has to end.
static int update_step(const SceneHooks* table) {
  if (g_scene_req != g_scene) {
    // Every scene but the logo draws from the whole of both sheets and plays
    // sound: what the start left to load comes in first.
    if (g_scene_req != SCENE_LOGO && g_scene_req != SCENE_NONE) FinishLoading();
    const SceneHooks* old = hooks_of(table, g_scene);
    if (old && old->leave) old->leave();
    // The leave hook may itself have asked for another scene.
    g_scene = g_scene_req;
    if (g_scene < 0 || g_scene >= SCENE_NUM) return 1;
    const SceneHooks* now = hooks_of(table, g_scene);
    if (g_scene == SCENE_ACT) ReplayPlayEntered();
    if (now && now->enter) now->enter();
  }
  if (g_scene <= 0 || g_scene >= SCENE_NUM) return 1;
  const SceneHooks* cur = hooks_of(table, g_scene);
  if (cur && cur->update) cur->update();
  return 0;
}

// How many update steps this frame gets in the current debug speed mode.
static int update_steps() {
  switch (g_DebugKeyStat) {
    case 0:
      return 1;
    case 2:
      return (GetIntCnt() % 2 == 0) ? 1 : 0;
    case 3:
      return 8;
    default:
      return 0;
  }
}

// One displayed frame over a scene table; 1 once the loop has to end.
int SceneFrame(const SceneHooks* table) {
  int end = 0;
  KeyInput();
  int steps = update_steps();
  for (int i = 0; i < steps; ++i) {
    if (update_step(table)) end = 1;
  }
  if (g_scene != SCENE_ACT) ForgetFocusLoss();
  const SceneHooks* cur = hooks_of(table, g_scene);
  // A notice is drawn in the font, which may lie in rows not loaded yet.
  if (NoticeShowing()) FinishLoading();
  // Every scene's picture is drawn in bands of rows, the same picture as
  // drawing at once but with the picture's rows kept in the cache; into a
  // window nobody can see, not at all.
  SkipDrawingPixels(!DrawThisFrame());
  BeginBandedDraw();
  if (cur && cur->draw) cur->draw();
  DrawVolumeOverlay();
  DrawNoticeOverlay();
  EndBandedDraw();
  system_keys();
  FPSWait();
  halt();
  ReplayFrameDone();
  return end;
}

// The game waits; headless runs go as fast as they can.
void SetFramePresent(int on) {
  s_frame_present = on;
}

void SetFrameWait(int on) {
  s_frame_wait = on;
}

// The wait left, in unsigned arithmetic so a wrapped or jumping clock stays bounded.
uint32_t FrameWaitLeft(uint32_t mark, uint32_t now) {
  uint32_t d = mark + 16u - now;
  return (d >= 1 && d <= 9999) ? d : 0;
}

// One slot of the play-time clock: counts up to top, then wraps to 0 and
// tells the caller to carry. A value above top (a damaged file) wraps too,
// so the sum never overflows.
static int clock_tick(int slot, int top) {
  if (gameflag[slot] >= top) {
    gameflag[slot] = 0;
    return 1;
  }
  gameflag[slot] += 1;
  return 0;
}

// The play-time clock: 60 frames a second, then seconds, minutes, and hours
// that stop at 999.
static void advance_play_time() {
  if (!clock_tick(SAVE_PLAY_FRAMES, 59)) return;
  if (!clock_tick(SAVE_PLAY_SECONDS, 59)) return;
  if (!clock_tick(SAVE_PLAY_MINUTES, 59)) return;
  if (gameflag[SAVE_PLAY_HOURS] < 999) {
    gameflag[SAVE_PLAY_HOURS] += 1;
  } else {
    gameflag[SAVE_PLAY_HOURS] = 999;
  }
}

// What one window-system event means to the game: a close request, a key or
// button tap the next sampling must see, a loss of focus, the window's own
// events (its size, full screen).
static void note_event(const SDL_Event& ev) {
  event = ev;
  if (ev.type == SDL_QUIT) g_QuitRequest = 1;
  NoteInputTap(ev);
  if (ev.type == SDL_ACTIVEEVENT) NoteActiveEvent(ev.active);
  NoteWindowEvent(ev);
}

// The window system's events of this frame: one pump, then what it queued,
// in one batch, then the key events of the game's own key reader where it
// reads the keyboard (SDL's key events are then left over from before it
// began, and go). The batch is as large as SDL's own queue, so every event
// the pump kept is seen in its frame, and however fast events arrive a frame
// takes a bounded number of them: a close request or a signal ends the game
// within a frame or two even under a flood of key events.
static void take_events() {
  enum { FRAME_EVENTS_MAX = 128 };
  SDL_Event batch[FRAME_EVENTS_MAX];
  SDL_PumpEvents();
  const int n = SDL_PeepEvents(batch, FRAME_EVENTS_MAX, SDL_GETEVENT, SDL_ALLEVENTS);
  const int own_keys = XKeysActive();
  for (int i = 0; i < n; ++i) {
    const int key = batch[i].type == SDL_KEYDOWN || batch[i].type == SDL_KEYUP;
    if (!(own_keys && key)) note_event(batch[i]);
  }
  XKeysTake(note_event);
}

// What the start left to load goes on in the frame wait: as many steps as
// the wait has room for, and one in any case, so that the loading ends
// within a bounded number of frames however busy they are.
static void load_in_the_wait() {
  int steps = 0;
  while (LoadingPending() &&
         (steps == 0 || (s_frame_wait && FrameWaitLeft(prvTickCount, SDL_GetTicks()) >
                                             static_cast<uint32_t>(LoadingStepMs())))) {
    LoadingStep();
    ++steps;
  }
}

// The frame wait: sound step, window events, a look for pads plugged in or
// pulled out, sleeps until 16 ms have passed since the previous frame, and
// the play-time clock.
void FPSWait() {
  soundPlayCtrl();
  take_events();
  WatchPads();
  if (prvTickCount == 0) prvTickCount = SDL_GetTicks();
  load_in_the_wait();
  nowTick = SDL_GetTicks();
  if (s_frame_wait) {
    // One sleep for all but the last millisecond, then a quarter of a
    // millisecond at a time: the frame ends at the first tick 16 ms on.
    // A whole millisecond's sleep there would often wake past the next
    // tick too, and that frame would end a millisecond late.
    for (uint32_t left; (left = FrameWaitLeft(prvTickCount, nowTick)) != 0;) {
      if (left >= 2) {
        SDL_Delay(left - 1);
      } else {
        const timespec quarter = {0, 250000};
        nanosleep(&quarter, nullptr);
      }
      nowTick = SDL_GetTicks();
    }
  }
  prvTickCount = nowTick;
  advance_play_time();
}

// A letter key's held state as sampled at the start of the frame.
static int raw_key_down(int key) {
  return keys && keys[key] != 0;
}

// Quit, volume and the debug speed keys, once per frame after drawing.
void system_keys() {
  g_intcnt = (int)((uint32_t)g_intcnt + 1u);  // wraps after a year of frames, never overflows
  if (event.type == SDL_QUIT || g_QuitRequest || key_eventPress[KEV_QUIT]) SetScene(SCENE_NONE);
  move_volume();
  move_notice();
  // The start-up volume is set once the effects are in; a key comes after it.
  if (key_eventPush[KEV_VOLUME_UP] || key_eventPush[KEV_VOLUME_DOWN]) FinishLoading();
  if (key_eventPush[KEV_VOLUME_UP]) StepVolume(VOLUME_STEP);
  if (key_eventPush[KEV_VOLUME_DOWN]) StepVolume(-VOLUME_STEP);
  // F12 saves the frame as drawn, once per press.
  static int s_shot_key_old;
  const int shot_key = raw_key_down(SDLK_F12);
  if (shot_key && !s_shot_key_old) TakeScreenshot();
  s_shot_key_old = shot_key;
  if (g_DebugKey == 0) return;
  if (raw_key_down(SDLK_q)) {
    g_DebugKeyStat = 1;
    if (raw_key_down(SDLK_w)) g_DebugKeyStat = 2;
  } else if (raw_key_down(SDLK_w)) {
    g_DebugKeyStat = 0;
  }
  if (raw_key_down(SDLK_e)) {
    g_DebugKeyStat = 3;
  } else if (g_DebugKeyStat == 3) {
    g_DebugKeyStat = 0;
  }
  if (raw_key_down(SDLK_r)) SetScene(SCENE_TITLE);
}

// Presents the frame, enlarged first when the window is doubled or full screen.
void halt() {
  ShowFrame(s_frame_present);
}
