// Keys a scripted test frame holds, as bits of one mask, and the raw input
// sampling that holds them.
#pragma once

#include "platform/function.h"

enum TestKey : unsigned {
  TK_UP = 1u << 0,
  TK_DOWN = 1u << 1,
  TK_LEFT = 1u << 2,
  TK_RIGHT = 1u << 3,
  TK_Z = 1u << 4,  // first button: shot, OK
  TK_X = 1u << 5,  // second button: mandara, cancel
  TK_C = 1u << 6,  // third button: focus
  TK_V = 1u << 7,  // fourth button: pause
};

// Presses exactly the keyboard keys of the mask in a raw input sampling; the
// other keys and the joystick are left as they are.
void HoldTestKeys(unsigned keys, RawInput* in);
