// The scene loop on the desktop: one frame after another, each waiting out
// its 16 ms, until scene 0 is reached.
#include "frame/scene.h"

void scenemanager() {
  RunScenes(g_SceneHooks);
}

void RunScenes(const SceneHooks* table) {
  while (!SceneFrame(table)) {
  }
}
