// The scene loop: one pass is one displayed frame, timed to 16 ms.
#pragma once

#include <SDL.h>

#include <csignal>
#include <cstdint>

#include "frame/setscene.h"

extern int g_DebugKeyStat;  // 0 normal, 1 frozen, 2 half speed, 3 eight updates per frame
extern uint32_t prvTickCount;
extern uint32_t nowTick;
extern SDL_Event event;

// Runs the game's scenes until scene 0 is reached (loop_desktop.cpp). In a
// browser (web/loop.cpp) the page's frame callback drives the same frames,
// and this returns to the browser.
void scenemanager();
void FPSWait();
void system_keys();
void halt();

// ---- Frame internals shared with start-up and the headless runner ----------

enum { SCENE_NUM = 9 };

// The four hooks of one scene; a null hook is skipped.
struct SceneHooks {
  void (*enter)();
  void (*update)();
  void (*draw)();
  void (*leave)();
};
// The game's scenes by id; ids 0, 6 and 7 have no hooks.
extern const SceneHooks g_SceneHooks[SCENE_NUM];

// Runs the loop over a scene table until scene 0 is reached (the key setup
// has a table of its own).
void RunScenes(const SceneHooks* table);
// One pass of the loop over a scene table: input, updates, draw, system keys,
// wait, present. Returns 1 once the loop has to end.
int SceneFrame(const SceneHooks* table);
// Turns the 16 ms wait on (the game) or off (headless runs).
void SetFrameWait(int on);
// Turns the hand-over of each finished frame to the window system on (the
// game) or off (headless runs that only read the drawn picture).
void SetFramePresent(int on);
// Milliseconds the wait still has to sleep between the mark and now; 0 once
// 16 ms have passed or when the mark lies more than 9999 ms ahead.
uint32_t FrameWaitLeft(uint32_t mark, uint32_t now);
