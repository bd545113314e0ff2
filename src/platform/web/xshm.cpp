// A page has no X server: its frames go through the browser layer.
#include "platform/xshm.h"

SDL_Surface* XShmBegin(SDL_Surface* screen) {
  return screen;
}

int XShmPresent(SDL_Surface*) {
  return 0;
}

void XShmEnd() {}
