// The desktop's size, for the full screen.
#include <SDL.h>

#include "platform/present.h"

int DesktopSize(int* w, int* h) {
  *w = *h = 0;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!info || info->current_w <= 0 || info->current_h <= 0) return 0;
  *w = info->current_w;
  *h = info->current_h;
  return 1;
}
