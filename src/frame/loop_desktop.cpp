// The scene loop on the desktop: one frame after another, each waiting out
// its 16 ms, until scene 0 is reached.
#include "frame/scene.h"

void scenemanager() {
  while (!SceneFrame(g_SceneHooks)) {
  }
}
