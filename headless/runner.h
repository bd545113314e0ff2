// The headless runner: the real scene loop, a given number of frames, input
// from a per-frame script, and no 16 ms wait. Tests and tools drive whole
// scenes and games through it; the game binary never uses it.
#pragma once

#include "frame/scene.h"
#include "platform/function.h"

struct HeadlessRun {
  int start_scene;  // scene requested before the first frame; below 0 keeps the current request
  int frames;       // frames to run at most
  // Fills the raw input of frame n (0-based); null leaves everything released.
  void (*input)(int frame, RawInput* in, void* user);
  // Called after frame n has been presented; null for none.
  void (*after_frame)(int frame, void* user);
  void* user;
};

// Headless runs skip handing each finished frame to the window system (it
// changes nothing the game computes or draws); a tool that shows the game in
// a window turns it back on.
void SetHeadlessPresent(int on);

// Brings the program up as SDL_main does (settings, window, service layer,
// resources) on the drivers the environment names, without entering the loop.
// scale 1 or 2, bpp 8/16/32. Returns 0, or -1 when SDL or the video mode fails.
int HeadlessOpen(int scale, int bpp);
// The same with the game's own start: only what the logo's first frames draw
// is loaded; the rest loads a step a frame (frame/loading.h), or at once when
// a scene needs it.
int HeadlessOpenAsTheGame(int scale, int bpp);
// Runs the scene loop. Returns the number of frames run; fewer than asked when
// the loop ended by itself (scene 0).
int RunHeadless(const HeadlessRun& run);
// Shuts down as ExitProgram does; the settings file is written only when save is non-zero.
void HeadlessClose(int save);

// As RunHeadless, over a scene table of the caller's (tests record the order
// of the hooks with their own table).
int RunHeadlessScenes(const HeadlessRun& run, const SceneHooks* table);
