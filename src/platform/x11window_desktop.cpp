// The X server and window SDL opened (see x11window.h).
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#include "platform/x11window.h"

// Copies the X connection and window out of SDL's window-manager record.
bool SdlX11Window(Display** display, Window* window, Window* frame) {
  SDL_SysWMinfo info;
  std::memset(&info, 0, sizeof(info));
  // SDL_GetWMInfo checks this version, so it must be set after the memset and before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *window = info.info.x11.window;
  if (frame) *frame = info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
  return *display && *window;
}
