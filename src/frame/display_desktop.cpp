// The desktop's side of starting the video: the driver SDL chose checked
// against the displays the player can see, and the full-screen window
// moved where X leaves it.
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "frame/display.h"

// The drivers that open no window anywhere.
static int draws_nowhere(const char* driver) {
  return strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0;
}

// Whether the environment names the video driver itself.
static int driver_asked_for() {
  const char* a = getenv("SDL_VIDEODRIVER");
  const char* b = getenv("SDL_VIDEO_DRIVER");
  return (a && *a) || (b && *b);
}

// SDL 1.2's window-system record on X11, as its SDL_GetWMInfo fills it.
struct X11WindowInfo {
  SDL_version version;
  int subsystem;
  struct {
    void* display;
    unsigned long window;
    void (*lock_func)(void);
    void (*unlock_func)(void);
    unsigned long fswindow;
    unsigned long wmwindow;
    void* gfxdisplay;
  } x11;
};
extern "C" int SDL_GetWMInfo(X11WindowInfo* info);

void PlaceFullScreenWindow() {
  // Only where the window is on X: the library is then already loaded.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  typedef int (*MoveWindow)(void*, unsigned long, int, int);
  typedef int (*Flush)(void*);
  MoveWindow move = reinterpret_cast<MoveWindow>(dlsym(x11, "XMoveWindow"));
  Flush flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  X11WindowInfo info;
  memset(&info, 0, sizeof(info));
  SDL_VERSION(&info.version);
  if (move && flush && SDL_GetWMInfo(&info) == 1 && info.subsystem == 0 && info.x11.display) {
    move(info.x11.display, info.x11.wmwindow ? info.x11.wmwindow : info.x11.window, 0, 0);
    flush(info.x11.display);
  }
  dlclose(x11);
}

int VideoReachesThePlayer() {
  char driver[64] = "";
  if (!SDL_VideoDriverName(driver, sizeof(driver))) driver[0] = '\0';
  if (!draws_nowhere(driver) || driver_asked_for()) return 1;
  const char* x11 = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if ((x11 && *x11) || (wayland && *wayland)) {
    fprintf(stderr,
            "tessaroon: no display to open the window on: DISPLAY \"%s\" and WAYLAND_DISPLAY "
            "\"%s\" cannot be reached (SDL fell back to its \"%s\" driver); %s\n",
            x11 ? x11 : "", wayland ? wayland : "", driver, kDisplayHint);
  } else {
    fprintf(stderr,
            "tessaroon: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is "
            "set (SDL fell back to its \"%s\" driver); %s\n",
            driver, kDisplayHint);
  }
  return 0;
}
