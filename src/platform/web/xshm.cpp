// A page has no X server: its frames go through the browser layer.
#include "platform/xshm.h"

int XShmBegin(SDL_Surface*) {
  return 0;
}

int XShmPresent(SDL_Surface*) {
  return 0;
}

void XShmEnd() {}
