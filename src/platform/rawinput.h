// The key events and one sampling of the raw devices: what the input and
// the key bindings both speak.
#pragma once

#include <SDL.h>

enum { KEY_EVENT_NUM = 20 };
enum {
  KEV_UP = 0,
  KEV_LEFT = 2,
  KEV_DOWN = 4,
  KEV_RIGHT = 6,
  KEV_PAD9 = 8,
  KEV_PAD8 = 9,
  KEV_PAD5 = 10,
  KEV_PAD4 = 11,
  KEV_OK = 12,
  KEV_FOURTH = 13,
  KEV_THIRD = 14,
  KEV_CANCEL = 15,
  KEV_VOLUME_UP = 16,
  KEV_VOLUME_DOWN = 17,
  KEV_QUIT = 19,
};
// One sampling of the raw devices. The game reads SDL's keyboard and joystick;
// tests and replays put their own source in its place, and KeyInput runs unchanged.
struct RawInput {
  Uint8 key[SDLK_LAST];  // 1 while the key is down
  int axis[2];           // joystick axes 0 (horizontal) and 1 (vertical), -32768..32767
  Uint8 button[10];      // joystick buttons 0..9
};
