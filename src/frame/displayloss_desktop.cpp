// Losing the X display on the desktop.
#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

#include "act/act.h"
#include "frame/init.h"
#include "frame/setscene.h"
#include "save/savedir.h"
#include "sound/util_snd.h"

// The window system's library calls this when the display goes away and
// ends the process when it returns; its own ending would run the exit
// handlers while the sound still plays on its thread. The run is kept and
// the sound closed first, then the process ends at once.
static int on_display_lost(void*) {
  // As quitting does, a game in play counts its score first.
  if (g_scene == SCENE_ACT) Save_hiscore();
  main_save_config();
  soundRelease();
  fprintf(stderr, "tessaroon: lost the connection to the display\n");
  _exit(1);
}

void CatchDisplayLoss() {
  // Only where the window is on X: the library is then already loaded.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  typedef int (*IOErrorHandler)(void*);
  typedef IOErrorHandler (*SetIOErrorHandler)(IOErrorHandler);
  SetIOErrorHandler set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
  if (set) set(on_display_lost);
  dlclose(x11);
}
