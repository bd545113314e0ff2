// SDL's video driver checked against what the player can see.
#include "frame/display.h"

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kHint[] = "start the game from a desktop session";

#ifndef __EMSCRIPTEN__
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
#endif

int StartVideo() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "tessaroon: couldn't start SDL's video: %s; %s\n", SDL_GetError(), kHint);
    return -1;
  }
#ifdef __EMSCRIPTEN__
  return 0;  // a page always has its canvas
#else
  char driver[64] = "";
  if (!SDL_VideoDriverName(driver, sizeof(driver))) driver[0] = '\0';
  if (!draws_nowhere(driver) || driver_asked_for()) return 0;
  const char* x11 = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if ((x11 && *x11) || (wayland && *wayland)) {
    fprintf(stderr,
            "tessaroon: no display to open the window on: DISPLAY \"%s\" and WAYLAND_DISPLAY "
            "\"%s\" cannot be reached (SDL fell back to its \"%s\" driver); %s\n",
            x11 ? x11 : "", wayland ? wayland : "", driver, kHint);
  } else {
    fprintf(stderr,
            "tessaroon: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is "
            "set (SDL fell back to its \"%s\" driver); %s\n",
            driver, kHint);
  }
  SDL_Quit();
  return -1;
#endif
}
