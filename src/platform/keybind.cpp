// The binding table: keyboard keys, pad buttons and stick directions of each
// key event, its defaults, its settings slots and the rules that keep one
// control on one key event.
#include "platform/keybind.h"

#include <cstdio>
#include <cstring>

#include "save/gameflag.h"

const int g_KeyBindEvents[KEYBIND_EVENTS] = {
    KEV_UP, KEV_LEFT,   KEV_DOWN,  KEV_RIGHT,  KEV_PAD9,      KEV_PAD8,        KEV_PAD5, KEV_PAD4,
    KEV_OK, KEV_FOURTH, KEV_THIRD, KEV_CANCEL, KEV_VOLUME_UP, KEV_VOLUME_DOWN, KEV_QUIT,
};

namespace {

struct DefaultBind {
  int event;
  int key0, key1, key2, key3;
  int button;  // -1 none
  int stick;   // 0 none
};

// Arrows and keypad with the stick; Z X C V with buttons 1..4, where Space,
// Enter and keypad Enter confirm as Z does, so a keyboard player's first
// guesses work in every menu; F1/F2 with buttons 7/8; Escape; and the spare
// buttons 5, 6, 9 and 10 on events of their own.
const DefaultBind kDefaults[KEYBIND_EVENTS] = {
    {KEV_UP, SDLK_UP, SDLK_KP8, 0, 0, -1, STICK_UP},
    {KEV_LEFT, SDLK_LEFT, SDLK_KP4, 0, 0, -1, STICK_LEFT},
    {KEV_DOWN, SDLK_DOWN, SDLK_KP2, 0, 0, -1, STICK_DOWN},
    {KEV_RIGHT, SDLK_RIGHT, SDLK_KP6, 0, 0, -1, STICK_RIGHT},
    {KEV_PAD9, 0, 0, 0, 0, 9, 0},
    {KEV_PAD8, 0, 0, 0, 0, 8, 0},
    {KEV_PAD5, 0, 0, 0, 0, 5, 0},
    {KEV_PAD4, 0, 0, 0, 0, 4, 0},
    {KEV_OK, SDLK_z, SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER, 0, 0},
    {KEV_FOURTH, SDLK_v, 0, 0, 0, 3, 0},
    {KEV_THIRD, SDLK_c, 0, 0, 0, 2, 0},
    {KEV_CANCEL, SDLK_x, 0, 0, 0, 1, 0},
    {KEV_VOLUME_UP, SDLK_F2, 0, 0, 0, 7, 0},
    {KEV_VOLUME_DOWN, SDLK_F1, 0, 0, 0, 6, 0},
    {KEV_QUIT, SDLK_ESCAPE, 0, 0, 0, -1, 0},
};

// Row of the slots of a key event, or -1 for an event no control raises.
int RowOf(int event) {
  for (int r = 0; r < KEYBIND_EVENTS; ++r)
    if (g_KeyBindEvents[r] == event) return r;
  return -1;
}

// Index of a direction among the stick slots (up, left, down, right), or -1.
int StickRow(int event) {
  switch (event) {
    case KEV_UP:
      return 0;
    case KEV_LEFT:
      return 1;
    case KEV_DOWN:
      return 2;
    case KEV_RIGHT:
      return 3;
    default:
      return -1;
  }
}

// A stored key, pad button or stick: 0 is the default, KEYBIND_NONE none, a
// value in range is taken, anything else (a damaged slot, such as the -1 of
// a file of 0xFF bytes) is the default too.
int DecodeKey(int stored, int def) {
  if (stored == KEYBIND_NONE) return 0;
  return KeyBindable(stored) ? stored : def;
}
int DecodeButton(int stored, int def) {
  if (stored == KEYBIND_NONE) return -1;
  return stored >= 1 && stored <= PAD_BUTTONS ? stored - 1 : def;
}
int DecodeStick(int stored, int def) {
  if (stored == KEYBIND_NONE) return 0;
  return stored >= STICK_LEFT && stored <= STICK_DOWN ? stored : def;
}

int EncodeKey(int key, int def) {
  if (key == def) return 0;
  return key == 0 ? KEYBIND_NONE : key;
}
int EncodeButton(int button, int def) {
  if (button == def) return 0;
  return button < 0 ? KEYBIND_NONE : button + 1;
}
int EncodeStick(int stick, int def) {
  if (stick == def) return 0;
  return stick == 0 ? KEYBIND_NONE : stick;
}

int DefaultKey(int row, int place) {
  const int keys[KEYBIND_KEYS] = {kDefaults[row].key0, kDefaults[row].key1, kDefaults[row].key2,
                                  kDefaults[row].key3};
  return keys[place];
}

// The event and place that hold a key, or -1.
int KeyOwner(const KeyBinds& b, int key, int* place) {
  for (int e = 0; e < KEY_EVENT_NUM; ++e)
    for (int i = 0; i < KEYBIND_KEYS; ++i)
      if (b.ev[e].key[i] == key) {
        *place = i;
        return e;
      }
  return -1;
}

int ButtonOwner(const KeyBinds& b, int button) {
  for (int e = 0; e < KEY_EVENT_NUM; ++e)
    if (b.ev[e].button == button) return e;
  return -1;
}

int StickOwner(const KeyBinds& b, int stick) {
  for (int e = 0; e < KEY_EVENT_NUM; ++e)
    if (b.ev[e].stick == stick) return e;
  return -1;
}

// Refuses moving a control off an event that keeps its own, and reports
// whether the control was already in place.
int Check(int event, int owner, int same_place, int* other) {
  *other = owner == event ? -1 : owner;
  if (owner < 0) return BIND_SET;
  if (owner == event && same_place) return BIND_SAME;
  if (!KeyBindMovable(owner)) return BIND_REFUSED;
  return owner == event ? BIND_SET : BIND_SWAPPED;
}

}  // namespace

void DefaultKeyBinds(KeyBinds* out) {
  std::memset(out, 0, sizeof *out);
  for (int e = 0; e < KEY_EVENT_NUM; ++e) out->ev[e].button = -1;
  for (int r = 0; r < KEYBIND_EVENTS; ++r) {
    KeyBind& b = out->ev[kDefaults[r].event];
    for (int i = 0; i < KEYBIND_KEYS; ++i) b.key[i] = DefaultKey(r, i);
    b.button = kDefaults[r].button;
    b.stick = kDefaults[r].stick;
  }
}

void ReadKeyBinds(KeyBinds* out) {
  DefaultKeyBinds(out);
  for (int r = 0; r < KEYBIND_EVENTS; ++r) {
    KeyBind& b = out->ev[g_KeyBindEvents[r]];
    for (int i = 0; i < KEYBIND_KEYS; ++i) {
      int stored = gameflag[SAVE_KEYBIND_KEY + KEYBIND_KEYS * r + i];
      if (stored != 0) b.key[i] = DecodeKey(stored, DefaultKey(r, i));
    }
    int stored = gameflag[SAVE_KEYBIND_PAD + r];
    if (stored != 0) b.button = DecodeButton(stored, kDefaults[r].button);
    int s = StickRow(g_KeyBindEvents[r]);
    if (s >= 0 && gameflag[SAVE_KEYBIND_STICK + s] != 0)
      b.stick = DecodeStick(gameflag[SAVE_KEYBIND_STICK + s], kDefaults[r].stick);
  }
}

void WriteKeyBinds(const KeyBinds& in) {
  for (int r = 0; r < KEYBIND_EVENTS; ++r) {
    const KeyBind& b = in.ev[g_KeyBindEvents[r]];
    for (int i = 0; i < KEYBIND_KEYS; ++i)
      gameflag[SAVE_KEYBIND_KEY + KEYBIND_KEYS * r + i] = EncodeKey(b.key[i], DefaultKey(r, i));
    gameflag[SAVE_KEYBIND_PAD + r] = EncodeButton(b.button, kDefaults[r].button);
    int s = StickRow(g_KeyBindEvents[r]);
    if (s >= 0) gameflag[SAVE_KEYBIND_STICK + s] = EncodeStick(b.stick, kDefaults[r].stick);
  }
}

int KeyBindable(int key) {
  if (key < SDLK_BACKSPACE || key >= SDLK_LAST) return 0;
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_F11:
    case SDLK_F12:
    case SDLK_NUMLOCK:
    case SDLK_CAPSLOCK:
    case SDLK_SCROLLOCK:
      return 0;
    default:
      return 1;
  }
}

// The stick counts once an axis is past half of its way. With Alt held,
// Enter switches the window and raises nothing here.
int KeyBindHeld(const KeyBind& bind, const RawInput& raw) {
  const int alt = raw.key[SDLK_LALT] || raw.key[SDLK_RALT];
  for (int i = 0; i < KEYBIND_KEYS; ++i) {
    int k = bind.key[i];
    if (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) continue;
    if (k > 0 && k < SDLK_LAST && raw.key[k]) return 1;
  }
  if (bind.button >= 0 && bind.button < PAD_BUTTONS && raw.button[bind.button]) return 1;
  switch (bind.stick) {
    case STICK_LEFT:
      return raw.axis[0] < -16384;
    case STICK_RIGHT:
      return raw.axis[0] > 16384;
    case STICK_UP:
      return raw.axis[1] < -16384;
    case STICK_DOWN:
      return raw.axis[1] > 16384;
    default:
      return 0;
  }
}

// Escape and the volume keys stay where they are; so does anything on an
// event no control raises.
int KeyBindMovable(int event) {
  if (event == KEV_QUIT || event == KEV_VOLUME_UP || event == KEV_VOLUME_DOWN) return 0;
  return RowOf(event) >= 0;
}

int BindKey(KeyBinds* binds, int event, int place, int key, int* other) {
  *other = -1;
  if (!KeyBindMovable(event) || place < 0 || place >= KEYBIND_KEYS || !KeyBindable(key))
    return BIND_REFUSED;
  int owner_place = -1;
  int owner = KeyOwner(*binds, key, &owner_place);
  int result = Check(event, owner, owner_place == place, other);
  if (result == BIND_REFUSED || result == BIND_SAME) return result;
  int old = binds->ev[event].key[place];
  if (owner >= 0) binds->ev[owner].key[owner_place] = old;
  binds->ev[event].key[place] = key;
  return result;
}

int BindButton(KeyBinds* binds, int event, int button, int* other) {
  *other = -1;
  if (!KeyBindMovable(event) || button < 0 || button >= PAD_BUTTONS) return BIND_REFUSED;
  int owner = ButtonOwner(*binds, button);
  int result = Check(event, owner, 1, other);
  if (result == BIND_REFUSED || result == BIND_SAME) return result;
  if (owner >= 0) binds->ev[owner].button = binds->ev[event].button;
  binds->ev[event].button = button;
  return result;
}

int BindStick(KeyBinds* binds, int event, int stick, int* other) {
  *other = -1;
  if (StickRow(event) < 0 || stick < STICK_LEFT || stick > STICK_DOWN) return BIND_REFUSED;
  int owner = StickOwner(*binds, stick);
  int result = Check(event, owner, 1, other);
  if (result == BIND_REFUSED || result == BIND_SAME) return result;
  if (owner >= 0) binds->ev[owner].stick = binds->ev[event].stick;
  binds->ev[event].stick = stick;
  return result;
}

namespace {

struct KeyName {
  int key;
  const char* name;
};

// Names of the keys whose SDL name is long or outside the font.
const KeyName kKeyNames[] = {
    {SDLK_UP, "UP"},
    {SDLK_DOWN, "DOWN"},
    {SDLK_LEFT, "LEFT"},
    {SDLK_RIGHT, "RIGHT"},
    {SDLK_SPACE, "SPACE"},
    {SDLK_RETURN, "ENTER"},
    {SDLK_KP_ENTER, "KPENTER"},
    {SDLK_BACKSPACE, "BACKSPC"},
    {SDLK_TAB, "TAB"},
    {SDLK_LSHIFT, "LSHIFT"},
    {SDLK_RSHIFT, "RSHIFT"},
    {SDLK_LCTRL, "LCTRL"},
    {SDLK_RCTRL, "RCTRL"},
    {SDLK_LALT, "LALT"},
    {SDLK_RALT, "RALT"},
    {SDLK_LSUPER, "LSUPER"},
    {SDLK_RSUPER, "RSUPER"},
    {SDLK_INSERT, "INSERT"},
    {SDLK_DELETE, "DELETE"},
    {SDLK_HOME, "HOME"},
    {SDLK_END, "END"},
    {SDLK_PAGEUP, "PAGEUP"},
    {SDLK_PAGEDOWN, "PAGEDOWN"},
    {SDLK_KP_PERIOD, "KP."},
    {SDLK_KP_DIVIDE, "KP/"},
    {SDLK_KP_MULTIPLY, "KP*"},
    {SDLK_KP_MINUS, "KP-"},
    {SDLK_KP_PLUS, "KP+"},
    {SDLK_KP_EQUALS, "KP="},
    {SDLK_MENU, "MENU"},
    {SDLK_PAUSE, "PAUSE"},
    {SDLK_PRINT, "PRINT"},
    {SDLK_MODE, "ALTGR"},
};

}  // namespace

// Letters, digits and the font's signs stand for themselves; keypad keys
// are KP and their digit, function keys F and their number.
void KeyBindKeyName(int key, char* out, int size) {
  if (size <= 0) return;
  for (const KeyName& n : kKeyNames)
    if (n.key == key) {
      std::snprintf(out, (size_t)size, "%s", n.name);
      return;
    }
  if (key >= SDLK_a && key <= SDLK_z) {
    std::snprintf(out, (size_t)size, "%c", 'A' + (key - SDLK_a));
  } else if (key >= SDLK_0 && key <= SDLK_9) {
    std::snprintf(out, (size_t)size, "%c", '0' + (key - SDLK_0));
  } else if (key >= SDLK_KP0 && key <= SDLK_KP9) {
    std::snprintf(out, (size_t)size, "KP%d", key - SDLK_KP0);
  } else if (key >= SDLK_F1 && key <= SDLK_F15) {
    std::snprintf(out, (size_t)size, "F%d", key - SDLK_F1 + 1);
  } else if (key > 32 && key < 127 && std::strchr(".()[]#$%'\"!?+-*/=:", key)) {
    std::snprintf(out, (size_t)size, "%c", key);
  } else if (key == 0) {
    std::snprintf(out, (size_t)size, "-");
  } else {
    std::snprintf(out, (size_t)size, "KEY%d", key);
  }
}
