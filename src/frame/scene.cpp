// Placeholder until this part is built.
#include "frame/scene.h"

int g_scene{};
int g_scene_req{};
int g_DebugKeyStat{};
int g_intcnt{};
uint32_t prvTickCount{};
uint32_t nowTick{};
SDL_Event event{};
void scenemanager() {}
void SetScene(int) {}
int GetIntCnt() { return {}; }
void FPSWait() {}
void system_keys() {}
void halt() {}
void Set_Volume(int) {}
