// Keyboard and joystick input folded into key events and a key map.
#pragma once

#include <SDL.h>

#include "platform/rawinput.h"

// Logical buttons of key map 0 as the scenes name them.
enum {
  BTN_UP = 0,
  BTN_DOWN = 1,
  BTN_LEFT = 2,
  BTN_RIGHT = 3,
  BTN_SHOT = 4,
  BTN_MANDARA = 5,
  BTN_FOCUS = 6,
  BTN_PAUSE = 7,
};

extern int key_eventPress[KEY_EVENT_NUM];
extern int key_eventPress_old[KEY_EVENT_NUM];
extern int key_eventPush[KEY_EVENT_NUM];
extern Uint8* keys;         // keyboard state of the last sampling, indexed by SDLKey
extern SDL_Joystick* joys;  // joystick 0, or null

typedef void (*InputSource)(RawInput* out, void* user);
// Replace the device source; a null source restores the SDL devices.
void SetInputSource(InputSource source, void* user);
// The raw state of the last KeyInput.
const RawInput* GetRawInput();
// The keys held now, by SDLKey, and how many entries there are: as the
// game's own key reader saw them where it reads the keyboard, else as SDL did.
const Uint8* HeldKeys(int* n);
// Brings the held keys up to date outside the frame's own event handling
// (a loop that only looks at held keys): SDL's events are pumped, the key
// reader's taken without noting their taps.
void PumpHeldKeys();

void KeyInit();
void initPAD();
void KeyInput();
// A key or joystick button that went down or up in an event taken by the
// frame wait: the next sampling of the devices sees it down even when it was
// let go again before that, so a tap shorter than a frame still counts; and a
// held key let go and pressed again within a frame is seen up for one frame,
// then down, so the new press counts too.
void NoteInputTap(const SDL_Event& ev);
int IsPushKey(int map, int button);
int IsPressKey(int map, int button);
int IsPushOKKey();
int IsPushCancelKey();
void closePAD();
// Restarts the joystick subsystem and opens joystick 0 again; 1 when a pad is open.
int ReopenPad();
