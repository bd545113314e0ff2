// SDL's video driver checked against what the player can see.
#include "frame/display.h"

#include <SDL.h>
#include <stdio.h>

int StartVideo() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "tessaroon: couldn't start SDL's video: %s; %s\n", SDL_GetError(),
            kDisplayHint);
    return -1;
  }
  if (VideoReachesThePlayer()) return 0;
  SDL_Quit();
  return -1;
}
