// The scene loop: one pass is one displayed frame, timed to 16 ms.
#pragma once

#include <SDL.h>
#include <cstdint>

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

extern int g_scene;
extern int g_scene_req;
extern int g_DebugKeyStat;  // 0 normal, 1 frozen, 2 half speed, 3 eight updates per frame
extern int g_intcnt;
extern uint32_t prvTickCount;
extern uint32_t nowTick;
extern SDL_Event event;

void scenemanager();
void SetScene(int scene);
int GetIntCnt();
void FPSWait();
void system_keys();
void halt();
void Set_Volume(int volume);
