// Losing the X display on the desktop.
#include <X11/Xlib.h>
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
static int on_display_lost(Display*) {
  // As quitting does, a game in play counts its score first.
  if (g_scene == SCENE_ACT) Save_hiscore();
  main_save_config();
  soundRelease();
  fprintf(stderr, "tessaroon: lost the connection to the display\n");
  _exit(1);
}

void CatchDisplayLoss() {
  // Every connection of the game's to X: SDL's and the one it presents on.
  XSetIOErrorHandler(on_display_lost);
}
