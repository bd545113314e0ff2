// What the scenes ask of the scene loop: the scene ids, the switch to another
// scene, and the frame counter. The loop and its table of scenes are in
// frame/scene.h, which no scene needs.
#pragma once

#include <csignal>

enum SCENE {
  SCENE_NONE = 0,
  SCENE_TITLE = 1,
  SCENE_ACT = 2,
  SCENE_OPTION = 3,
  SCENE_ENDING = 4,
  SCENE_LOGO = 5,
  SCENE_RESERVED6 = 6,
  SCENE_RESERVED7 = 7,
  SCENE_CREDITS = 8,
};

extern int g_scene;      // the scene whose hooks run
extern int g_scene_req;  // the scene asked for; the loop switches at its next update step
extern int g_intcnt;     // frames completed since the service layer was reset

// Set from a signal handler or when the window system asks to close; the
// system keys then end the program as the close button does.
extern volatile sig_atomic_t g_QuitRequest;

// Asks for another scene from the next update step on; a later request in the
// same frame replaces this one.
void SetScene(int scene);
// Frames completed since the service layer was reset.
int GetIntCnt();
