// Which physical keys, pad buttons and stick directions raise each key
// event. Kept in settings slots 310..388; a slot at 0 means the key event's
// default there, so a file written before the player chose anything gives
// the arrows, keypad, Z X C V, F1/F2 and Escape as they always were.
#pragma once

#include "platform/rawinput.h"

// The key events that physical controls raise, in the order of their slots.
enum { KEYBIND_EVENTS = 15, KEYBIND_KEYS = 4, KEYBIND_STICKS = 4 };
enum {
  SAVE_KEYBIND_KEY = 310,    // key i of bound event r: 310 + 4 r + i (SDLKey)
  SAVE_KEYBIND_PAD = 370,    // pad button of bound event r: 370 + r (button + 1)
  SAVE_KEYBIND_STICK = 385,  // stick of up, left, down, right: 385..388 (STICK_*)
  SAVE_KEYBIND_END = 389,    // one past the last slot the table uses (389..399 stay 0)
};
// A slot that holds nothing on purpose; 0 is the default, and -1 (a file of
// 0xFF bytes) is damage like any value out of range.
enum { KEYBIND_NONE = 9999 };
// Stick directions as the slots store them.
enum { STICK_LEFT = 1, STICK_RIGHT = 2, STICK_UP = 3, STICK_DOWN = 4 };
// The pad buttons the game reads.
enum { PAD_BUTTONS = 10 };

// What raises one key event: up to four keys (0 for an empty place), a pad
// button (-1 for none) and, for the four directions, a stick direction
// (0 for none).
struct KeyBind {
  int key[KEYBIND_KEYS];
  int button;
  int stick;
};
// The controls of every key event; unbound events have nothing.
struct KeyBinds {
  KeyBind ev[KEY_EVENT_NUM];
};

// The bound key event of each slot row.
extern const int g_KeyBindEvents[KEYBIND_EVENTS];

// The controls of a first run.
void DefaultKeyBinds(KeyBinds* out);
// The controls the settings hold; each slot that is 0 or damaged gives that
// place's default.
void ReadKeyBinds(KeyBinds* out);
// Stores the controls in the settings; a place at its default is stored as 0.
void WriteKeyBinds(const KeyBinds& in);
// Whether a keyboard key can be bound at all: a real key that is not kept
// for the game itself (Escape quits, F11 and F12 serve the window) nor a
// lock key whose state sticks.
int KeyBindable(int key);
// Whether the key event's control is held in a sampling of the devices.
int KeyBindHeld(const KeyBind& bind, const RawInput& raw);

// Outcome of putting a control on a key event.
enum BindResult {
  BIND_SET,      // the control was free: it is now the event's
  BIND_SAME,     // the event already had it there
  BIND_SWAPPED,  // another event had it: the two exchanged their controls
  BIND_REFUSED,  // it belongs to an event whose controls stay (quit, volume)
};
// Whether the screen may move a control away from this key event.
int KeyBindMovable(int event);
// Puts a keyboard key in place `place` (0..3) of the event. When another
// event holds the key, that event takes over what stood at the place; *other
// tells which event it was (-1 when none).
int BindKey(KeyBinds* binds, int event, int place, int key, int* other);
// The same for a pad button 0..9.
int BindButton(KeyBinds* binds, int event, int button, int* other);
// The same for a stick direction (STICK_*), which only the four directions take.
int BindStick(KeyBinds* binds, int event, int stick, int* other);

// A short upper-case name of a key for the game's font, at most 8 letters.
void KeyBindKeyName(int key, char* out, int size);
