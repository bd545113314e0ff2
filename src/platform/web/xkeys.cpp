// A page has no X server: the browser layer's key events serve.
#include "platform/xkeys.h"

int XKeysBegin() {
  return 0;
}

int XKeysActive() {
  return 0;
}

int XKeysTake(void (*)(const SDL_Event&)) {
  return 0;
}

const Uint8* XKeysHeld() {
  return nullptr;
}

void XKeysEnd() {}

int XKeysymToKey(unsigned long) {
  return 0;
}
