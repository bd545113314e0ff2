// The desktop's side of starting the video: the driver SDL chose checked
// against the displays the player can see, and the full-screen window
// moved where X leaves it.
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "frame/display.h"
#include "platform/x11window.h"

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

void PlaceFullScreenWindow() {
  Display* display;
  Window window, frame;
  if (!SdlX11Window(&display, &window, &frame)) return;
  XMoveWindow(display, frame, 0, 0);
  XFlush(display);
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
