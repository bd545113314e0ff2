// A page always has its canvas, placed by the page.
#include "frame/display.h"

int VideoReachesThePlayer() {
  return 1;
}

void PlaceFullScreenWindow() {}
