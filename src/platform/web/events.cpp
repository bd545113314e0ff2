// SDL 1.2's start-up, errors, timer, events, keyboard and joystick for the
// browser. The page's key and focus events wait in a queue of the page
// script; taking them here updates the key state, as SDL's event pump does.
// Joystick 0 is the first gamepad the browser knows (none under node).
#include <SDL.h>
#include <emscripten.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/web/browser.h"

struct _SDL_Joystick {
  int index;
};

namespace {

char s_error[256];
Uint8 s_keys[SDLK_LAST];
double s_start_ms;
_SDL_Joystick s_pad;
int s_pad_open;
int s_pad_axes[2];
Uint8 s_pad_buttons[10];

// The page's pending events, one at a time: kind, then the key for keys.
enum { WEB_NONE, WEB_KEYDOWN, WEB_KEYUP, WEB_BLUR, WEB_FOCUS, WEB_HIDDEN, WEB_SHOWN };

void ReleaseAllKeys() {
  memset(s_keys, 0, sizeof s_keys);
}

}  // namespace

extern "C" {

int SDL_Init(Uint32) {
  s_start_ms = emscripten_get_now();
  ReleaseAllKeys();
  WebInit();
  return 0;
}

int SDL_InitSubSystem(Uint32) {
  return 0;
}

void SDL_QuitSubSystem(Uint32) {}

void SDL_Quit(void) {
  WebVideoQuit();
  ReleaseAllKeys();
  s_pad_open = 0;
}

void SDL_SetError(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(s_error, sizeof s_error, fmt, ap);
  va_end(ap);
}

char* SDL_GetError(void) {
  return s_error;
}

Uint32 SDL_GetTicks(void) {
  return static_cast<Uint32>(emscripten_get_now() - s_start_ms);
}

// The browser paces the frames itself (the page's frame callback); nothing
// in the game may block its one thread, so a delay returns at once.
void SDL_Delay(Uint32) {}

void SDL_PumpEvents(void) {
  if (s_pad_open) WebGamepad(s_pad_axes, s_pad_buttons);
}

// Takes the next event of the page: keys change the key state as they are
// taken; losing the focus or the tab releases every key, since the page
// hears no key going up while it is away.
int SDL_PollEvent(SDL_Event* ev) {
  SDL_PumpEvents();
  int key = 0;
  for (;;) {
    const int kind = WebTakeEvent(&key);
    if (kind == WEB_NONE) return 0;
    SDL_Event e;
    memset(&e, 0, sizeof e);
    switch (kind) {
      case WEB_KEYDOWN:
      case WEB_KEYUP:
        if (key <= 0 || key >= SDLK_LAST) continue;
        s_keys[key] = kind == WEB_KEYDOWN;
        e.type = kind == WEB_KEYDOWN ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = kind == WEB_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = static_cast<SDLKey>(key);
        break;
      case WEB_BLUR:
      case WEB_FOCUS:
        if (kind == WEB_BLUR) ReleaseAllKeys();
        e.type = SDL_ACTIVEEVENT;
        e.active.gain = kind == WEB_FOCUS;
        e.active.state = SDL_APPINPUTFOCUS;
        break;
      default:
        if (kind == WEB_HIDDEN) ReleaseAllKeys();
        e.type = SDL_ACTIVEEVENT;
        e.active.gain = kind == WEB_SHOWN;
        e.active.state = SDL_APPACTIVE | SDL_APPINPUTFOCUS;
        break;
    }
    if (ev) *ev = e;
    return 1;
  }
}

// The frame wait takes the page's pending events in batches; only taking
// every kind of event is needed.
int SDL_PeepEvents(SDL_Event* events, int numevents, SDL_eventaction action, Uint32 mask) {
  if (!events || action != SDL_GETEVENT || mask != SDL_ALLEVENTS) return 0;
  int n = 0;
  while (n < numevents && SDL_PollEvent(&events[n])) ++n;
  return n;
}

Uint8* SDL_GetKeyState(int* numkeys) {
  if (numkeys) *numkeys = SDLK_LAST;
  return s_keys;
}

void SDL_WM_SetCaption(const char* title, const char*) {
  WebSetTitle(title ? title : "");
}

// The page hides the pointer over the canvas itself.
int SDL_ShowCursor(int) {
  return 0;
}

int SDL_NumJoysticks(void) {
  return WebHasGamepads();
}

SDL_Joystick* SDL_JoystickOpen(int index) {
  if (index != 0 || !WebHasGamepads()) return nullptr;
  s_pad.index = 0;
  s_pad_open = 1;
  memset(s_pad_axes, 0, sizeof s_pad_axes);
  memset(s_pad_buttons, 0, sizeof s_pad_buttons);
  return &s_pad;
}

void SDL_JoystickClose(SDL_Joystick*) {
  s_pad_open = 0;
}

int SDL_JoystickEventState(int state) {
  return state == SDL_QUERY ? SDL_ENABLE : state;
}

Sint16 SDL_JoystickGetAxis(SDL_Joystick* j, int axis) {
  if (!j || axis < 0 || axis > 1) return 0;
  return static_cast<Sint16>(s_pad_axes[axis]);
}

Uint8 SDL_JoystickGetButton(SDL_Joystick* j, int button) {
  if (!j || button < 0 || button > 9) return 0;
  return s_pad_buttons[button];
}

}  // extern "C"
