// Input: the keyboard and the first joystick sampled once per frame and
// folded into 20 key events with held and pushed flags, read through a key map.
#include "platform/input.h"

#include <cstring>

#include "platform/keybind.h"
#include "platform/xkeys.h"
#include "save/gameflag.h"

int key_eventPress[KEY_EVENT_NUM]{};
int key_eventPress_old[KEY_EVENT_NUM]{};
int key_eventPush[KEY_EVENT_NUM]{};
SDL_Joystick* joys{};

namespace {

RawInput g_raw{};
InputSource g_source{};
void* g_source_user{};

// What the events of one frame did to a key or button, and what the SDL
// source last reported for it. A press shorter than a frame is shown held
// once; a release and a new press within one frame are shown as a frame up,
// then down, so neither the press nor the release is lost.
enum { TAP_DOWN = 1, TAP_UP = 2 };
struct Taps {
  Uint8 seen;   // TAP_DOWN and TAP_UP of the events since the last sampling
  Uint8 carry;  // a press to show at the next sampling
  Uint8 shown;  // held as last reported
};
Taps g_tap_key[SDLK_LAST]{};
Taps g_tap_button[10]{};

// The held state to report for one key or button, from SDL's state now and
// the events since the last sampling.
Uint8 FoldTaps(Taps& t, Uint8 down) {
  Uint8 out;
  if (t.shown && (t.seen & TAP_UP)) {
    out = 0;
    t.carry = (t.seen & TAP_DOWN) ? 1 : 0;
  } else {
    out = (down || (t.seen & TAP_DOWN) || t.carry) ? 1 : 0;
    t.carry = 0;
  }
  t.seen = 0;
  t.shown = out;
  return out;
}

// Drops what the events noted; the next sampling starts from SDL's state alone.
void ForgetTaps() {
  std::memset(g_tap_key, 0, sizeof g_tap_key);
  std::memset(g_tap_button, 0, sizeof g_tap_button);
}

// The SDL devices: keyboard state as SDL last saw it, joystick 0 when open.
void SdlInputSource(RawInput* out, void*) {
  int n = 0;
  const Uint8* state = HeldKeys(&n);
  if (state) {
    if (n > SDLK_LAST) n = SDLK_LAST;
    if (n > 0) std::memcpy(out->key, state, static_cast<size_t>(n));
  }
  if (joys) {
    out->axis[0] = SDL_JoystickGetAxis(joys, 0);
    out->axis[1] = SDL_JoystickGetAxis(joys, 1);
    for (int i = 0; i < 10; ++i) out->button[i] = SDL_JoystickGetButton(joys, i) ? 1 : 0;
  }
  for (int k = 0; k < SDLK_LAST; ++k) out->key[k] = FoldTaps(g_tap_key[k], out->key[k]);
  for (int i = 0; i < 10; ++i) out->button[i] = FoldTaps(g_tap_button[i], out->button[i]);
}

}  // namespace

// Points at the key array of the last sampling (all keys up before the first).
Uint8* keys = g_raw.key;

const Uint8* HeldKeys(int* n) {
  if (XKeysActive()) {
    *n = SDLK_LAST;
    return XKeysHeld();
  }
  return SDL_GetKeyState(n);
}

void PumpHeldKeys() {
  SDL_PumpEvents();
  XKeysTake(nullptr);
}

// Replaces the device source; null brings back the SDL devices.
void SetInputSource(InputSource source, void* user) {
  g_source = source;
  g_source_user = user;
}

const RawInput* GetRawInput() {
  return &g_raw;
}

// Clears every key event and opens the joystick.
void KeyInit() {
  for (int i = 0; i < KEY_EVENT_NUM; ++i) {
    key_eventPress[i] = 0;
    key_eventPress_old[i] = 0;
    key_eventPush[i] = 0;
  }
  ForgetTaps();
  initPAD();
}

// Brings up the joystick subsystem and opens joystick 0 if there is one.
void initPAD() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) return;
  if (SDL_NumJoysticks() > 0) {
    joys = SDL_JoystickOpen(0);
    SDL_JoystickEventState(SDL_ENABLE);
  } else {
    joys = nullptr;
  }
}

void NoteInputTap(const SDL_Event& ev) {
  if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) {
    const int key = ev.key.keysym.sym;
    if (key > 0 && key < SDLK_LAST)
      g_tap_key[key].seen |= ev.type == SDL_KEYDOWN ? TAP_DOWN : TAP_UP;
  } else if (ev.type == SDL_JOYBUTTONDOWN || ev.type == SDL_JOYBUTTONUP) {
    if (ev.jbutton.which == 0 && ev.jbutton.button < 10)
      g_tap_button[ev.jbutton.button].seen |= ev.type == SDL_JOYBUTTONDOWN ? TAP_DOWN : TAP_UP;
  }
}

// Samples the devices once and works out which key events are held and
// which were pushed in this frame.
void KeyInput() {
  std::memset(&g_raw, 0, sizeof g_raw);
  if (g_source) {
    g_source(&g_raw, g_source_user);
    ForgetTaps();
  } else {
    SdlInputSource(&g_raw, nullptr);
  }
  keys = g_raw.key;
  // The player's keys, buttons and stick as the settings hold them.
  KeyBinds binds;
  ReadKeyBinds(&binds);
  int held[KEY_EVENT_NUM] = {};
  for (int i = 0; i < KEY_EVENT_NUM; ++i) held[i] = KeyBindHeld(binds.ev[i], g_raw);
  for (int i = 0; i < KEY_EVENT_NUM; ++i) {
    key_eventPress[i] = held[i] ? 1 : 0;
    key_eventPush[i] = key_eventPress[i] == 1 && key_eventPress_old[i] == 0;
    key_eventPress_old[i] = key_eventPress[i];
  }
}

namespace {

// The key event a button of a key map answers to, or -1 for none. Maps other
// than 1..3 read map 0; damaged slots answer to nothing.
int MappedEvent(int map, int button) {
  if (map < 1 || map > 3) map = 0;
  if (button < 0 || button > 11) return -1;
  int ev = gameflag[SAVE_KEYMAP0 + 12 * map + button];
  return ev >= 0 && ev < KEY_EVENT_NUM ? ev : -1;
}

}  // namespace

// 1 if the key map's button was pushed this frame.
int IsPushKey(int map, int button) {
  int ev = MappedEvent(map, button);
  return ev >= 0 ? key_eventPush[ev] : 0;
}

// 1 while the key map's button is held.
int IsPressKey(int map, int button) {
  int ev = MappedEvent(map, button);
  return ev >= 0 ? key_eventPress[ev] : 0;
}

// 1 if confirm (Z, joystick button 0) was pushed this frame, whatever the key map.
int IsPushOKKey() {
  return key_eventPush[KEV_OK];
}

// 1 if cancel (X, joystick button 1) was pushed this frame, whatever the key map.
int IsPushCancelKey() {
  return key_eventPush[KEV_CANCEL];
}

// Restarts SDL's joystick subsystem, which counts the pads only when it
// starts, and opens joystick 0 if there is one; 1 when a pad is open. What
// the old pad's buttons were doing is forgotten.
int ReopenPad() {
  closePAD();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  std::memset(g_tap_button, 0, sizeof g_tap_button);
  initPAD();
  return joys != nullptr ? 1 : 0;
}

// Closes the joystick if it is open.
void closePAD() {
  if (joys) SDL_JoystickClose(joys);
  joys = nullptr;
}
