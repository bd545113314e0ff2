// The scene switch and the frame counter, as the scenes see them.
#include "frame/setscene.h"

int g_scene;
int g_scene_req;
int g_intcnt;
volatile sig_atomic_t g_QuitRequest;

void SetScene(int scene) {
  g_scene_req = scene;
}

int GetIntCnt() {
  return g_intcnt;
}
