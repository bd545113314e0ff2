// A page keeps no files of the player's to put a screenshot in (the browser
// has its own), so the key does nothing there.
#include "frame/screenshot.h"

#include <cerrno>

int TakeScreenshot() {
  return -1;
}

int WritePngFile(const char*, SDL_Surface*, int, int) {
  errno = ENOSYS;
  return -1;
}
