// The game's own keyboard reader in a real window, keys sent through the X
// server's test extension as a player's keyboard sends them:
//  - every key of the server's keyboard map gets the name SDL gives it
//    (SDL's own key events, with the reader off, are the reference);
//  - with the reader on, SDL sees no key event, and an SDL key event that
//    still comes is not counted;
//  - a tap shorter than a frame counts once, a key let go and pressed again
//    within a frame counts again, a held key stays held, a key let go is up,
//    and a held key is let go when the window loses the focus;
//  - Alt+Enter and F11 switch full screen and back, and keys still read in
//    each new mode;
//  - a flood of key events is taken a bounded number a frame, and the held
//    keys are right at its end.
//   xkeys_probe
// Exits 0 when all held, 1 with a line for each check that did not.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>

#include "frame/display.h"
#include "frame/init.h"
#include "frame/scene.h"
#include "frame/window.h"
#include "platform/function.h"
#include "platform/input.h"
#include "platform/present.h"
#include "platform/x11window.h"
#include "platform/xkeys.h"
#include "save/gameflag.h"

namespace {

Display* g_sender;  // the test's own connection: the player's keyboard
int g_failed;

void Check(bool ok, const char* what) {
  if (ok) return;
  printf("FAIL: %s\n", what);
  g_failed = 1;
}

KeyCode Code(const char* name) {
  return XKeysymToKeycode(g_sender, XStringToKeysym(name));
}

void Key(KeyCode code, bool down) {
  XTestFakeKeyEvent(g_sender, code, down ? True : False, CurrentTime);
}

// Every key sent so far has reached SDL's connection and the reader's: the
// server has taken the sender's requests before it answers SDL's.
void Delivered() {
  XSync(g_sender, False);
  Display* sdl_display;
  Window window;
  if (SdlX11Window(&sdl_display, &window)) XSync(sdl_display, False);
}

// The input focus on the game's window (there is no window manager here).
void FocusGame() {
  Display* sdl_display;
  Window window;
  if (!SdlX11Window(&sdl_display, &window)) return;
  XSetInputFocus(g_sender, window, RevertToParent, CurrentTime);
  Delivered();
}

void DropSdlEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
  }
}

// One frame's events and the sampling of the next frame.
void Frame() {
  FPSWait();
  KeyInput();
}

int Held(int key) {
  int n = 0;
  const Uint8* held = HeldKeys(&n);
  return key < n ? held[key] : 0;
}

// The first key SDL names for one key code, with the reader off: 0 when SDL
// sends no key event for it. Each key goes down and up twice, so that a lock
// key ends as it was.
int SdlName(KeyCode code) {
  DropSdlEvents();
  for (int i = 0; i < 2; ++i) {
    Key(code, true);
    Key(code, false);
  }
  Delivered();
  SDL_PumpEvents();
  int name = 0;
  SDL_Event ev;
  while (SDL_PollEvent(&ev))
    if (ev.type == SDL_KEYDOWN && name == 0) name = ev.key.keysym.sym;
  return name;
}

// Each key code of the server's map from first to last against SDL's name
// for it; how many SDL named.
int CompareNames(int first, int last) {
  int per = 0, named = 0;
  KeySym* syms = XGetKeyboardMapping(g_sender, static_cast<KeyCode>(first), last - first + 1, &per);
  for (int code = first; syms && code <= last; ++code) {
    const KeySym sym = syms[(code - first) * per];
    if (sym == NoSymbol) continue;
    const int sdl = SdlName(static_cast<KeyCode>(code));
    const int ours = XKeysymToKey(sym);
    if (sdl != ours) {
      const char* s = XKeysymToString(sym);
      printf("FAIL: key code %d (%s, 0x%lx): SDL names it %d, the reader %d\n", code, s ? s : "?",
             static_cast<unsigned long>(sym), sdl, ours);
      g_failed = 1;
    }
    named += sdl != 0;
  }
  if (syms) XFree(syms);
  return named;
}

// The letter row given the characters of other keyboards: Latin-1 and 2, a
// Unicode keysym, Cyrillic, Greek, Hebrew, Katakana, Arabic, Thai, Korean,
// a letter given in upper case only, a dead key, the euro sign, a technical
// sign.
const KeySym kOtherKeysyms[] = {
    XK_adiaeresis, XK_ssharp, XK_eacute, XK_A,  0x10000e9, XK_aogonek,    0x6c1,       0x7e1,
    0xce0,         0x4b1,     0x5c7,     0xda1, 0xea1,     XK_dead_acute, XK_EuroSign, 0x8a1,
};

void CheckNames() {
  int first = 0, last = 0;
  XDisplayKeycodes(g_sender, &first, &last);
  const int named = CompareNames(first, last);
  Check(named >= 60, "SDL named fewer than 60 keys: the reference did not work");
  // The letter row (key codes 24 on) with the other keyboards' characters,
  // then as it was.
  const int n = sizeof(kOtherKeysyms) / sizeof(kOtherKeysyms[0]);
  int per = 0;
  KeySym* kept = XGetKeyboardMapping(g_sender, 24, n, &per);
  KeySym other[sizeof(kOtherKeysyms) / sizeof(kOtherKeysyms[0])];
  for (int i = 0; i < n; ++i) other[i] = kOtherKeysyms[i];
  XChangeKeyboardMapping(g_sender, 24, 1, other, n);
  Delivered();
  DropSdlEvents();  // SDL reads the new map
  CompareNames(24, 24 + n - 1);
  XChangeKeyboardMapping(g_sender, 24, per, kept, n);
  XFree(kept);
  Delivered();
  DropSdlEvents();
  printf("names: %d keys named by SDL, and %d characters of other keyboards\n", named, n);
}

void CheckTaps() {
  const KeyCode z = Code("z"), left = Code("Left");
  DropSdlEvents();
  // A tap within one frame: held for one sampling, then up.
  Key(z, true);
  Key(z, false);
  Delivered();
  SDL_PumpEvents();
  SDL_Event ev;
  Check(SDL_PeepEvents(&ev, 1, SDL_PEEKEVENT, SDL_KEYDOWNMASK | SDL_KEYUPMASK) == 0,
        "SDL still gets key events while the reader reads them");
  Frame();
  Check(key_eventPress[KEV_OK] == 1, "a tap of Z within a frame was lost");
  Check(key_eventPush[KEV_OK] == 1, "a tap of Z within a frame was no push");
  Frame();
  Check(key_eventPress[KEV_OK] == 0, "Z stayed down after its tap");
  // Held, then let go and pressed again within a frame: a frame up, then down.
  Key(z, true);
  Delivered();
  Frame();
  Key(z, false);
  Key(z, true);
  Delivered();
  Frame();
  Check(key_eventPress[KEV_OK] == 0, "Z let go and pressed again: no frame up");
  Frame();
  Check(key_eventPush[KEV_OK] == 1, "Z let go and pressed again: the new press was lost");
  Key(z, false);
  Delivered();
  Frame();
  // A held key stays held over frames, until let go.
  Key(left, true);
  Delivered();
  for (int i = 0; i < 5; ++i) Frame();
  Check(key_eventPress[KEV_LEFT] == 1, "Left held for five frames is not held");
  Check(Held(SDLK_LEFT) == 1, "Left held: not in the held keys");
  Key(left, false);
  Delivered();
  Frame();
  Frame();
  Check(key_eventPress[KEV_LEFT] == 0, "Left let go is still held");
  // An SDL key event that still comes is not counted a second time.
  SDL_Event fake{};
  fake.type = SDL_KEYDOWN;
  fake.key.state = SDL_PRESSED;
  fake.key.keysym.sym = SDLK_x;
  SDL_PushEvent(&fake);
  Frame();
  Check(key_eventPress[KEV_CANCEL] == 0, "an SDL key event counted while the reader reads");
  Frame();
}

void CheckFocusLoss() {
  const KeyCode left = Code("Left");
  Key(left, true);
  Delivered();
  Frame();
  Frame();
  Check(key_eventPress[KEV_LEFT] == 1, "Left held before the focus goes is not held");
  XSetInputFocus(g_sender, PointerRoot, RevertToPointerRoot, CurrentTime);
  Delivered();
  Frame();
  Frame();
  Check(key_eventPress[KEV_LEFT] == 0, "Left still held after the window lost the focus");
  Key(left, false);
  FocusGame();
  Frame();
  Frame();
  Check(key_eventPress[KEV_LEFT] == 0, "Left up after the focus came back is held");
}

// A key chord (modifier first), then frames until the mode asked for is open.
void Chord(const char* modifier, const char* key) {
  const KeyCode m = modifier ? Code(modifier) : 0, k = Code(key);
  if (m) Key(m, true);
  Key(k, true);
  Key(k, false);
  if (m) Key(m, false);
  Delivered();
  Frame();
  halt();  // presents, then opens the mode asked for
  FocusGame();
  Frame();
  Frame();
}

void CheckFullScreenKeys() {
  Chord("Alt_L", "Return");
  Check(CurrentWindow().fullscreen == 1, "Alt+Enter did not switch to full screen");
  Check(XKeysActive() == 1, "the reader stopped in full screen");
  CheckTaps();
  Chord(nullptr, "F11");
  Check(CurrentWindow().fullscreen == 0, "F11 did not switch back to the window");
  Check(XKeysActive() == 1, "the reader stopped back in the window");
  CheckTaps();
}

int g_c_presses;
void CountC(const SDL_Event& ev) {
  if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_c) ++g_c_presses;
}

// Taps of C at once, Left held at their end: each frame takes a bounded
// number, and the held keys end as the keyboard is. Fewer than the backlog
// bound: none is lost, the rest waiting for the next frames. Far more: the
// game drops what it cannot read and takes the keyboard's state instead.
void Flood(int taps, int* frames, int* most) {
  const KeyCode c = Code("c"), left = Code("Left");
  for (int i = 0; i < taps; ++i) {
    Key(c, true);
    Key(c, false);
  }
  Key(left, true);
  Delivered();
  g_c_presses = 0;
  *frames = *most = 0;
  // Frames until the last event has come and a few more came empty (the
  // server hands the events over as the connection takes them).
  for (int empty = 0, i = 0; empty < 20 && i < 5000; ++i) {
    const int taken = XKeysTake(CountC);
    if (taken > *most) *most = taken;
    *frames += taken > 0;
    empty = taken > 0 || !Held(SDLK_LEFT) ? 0 : empty + 1;
    if (taken == 0) SDL_Delay(1);
  }
  Check(*most <= XKEYS_FRAME_MAX, "a frame took more key events than its bound");
  Check(Held(SDLK_LEFT) == 1, "Left held at the end of a flood is not held");
  Check(Held(SDLK_c) == 0, "C is held after a flood of its taps");
  Key(left, false);
  Delivered();
  Frame();
  Frame();
  Check(key_eventPress[KEV_LEFT] == 0, "Left let go after the flood is still held");
}

void CheckFloods() {
  int frames, most;
  const int some = XKEYS_BACKLOG_MAX / 4;
  Flood(some, &frames, &most);
  Check(g_c_presses == some, "taps lost in a flood within the backlog bound");
  printf("flood of %d taps: taken in %d frames, at most %d events a frame, %d taps seen\n", some,
         frames, most, g_c_presses);
  Flood(10000, &frames, &most);
  printf("flood of 10000 taps: taken in %d frames, at most %d events a frame, %d taps seen\n",
         frames, most, g_c_presses);
}

}  // namespace

int main() {
  g_sender = XOpenDisplay(nullptr);
  int event_base, error_base, major, minor;
  if (!g_sender || !XTestQueryExtension(g_sender, &event_base, &error_base, &major, &minor)) {
    printf("FAIL: no X display with the test extension\n");
    return 1;
  }
  PresentHints();
  if (StartVideo() != 0) {
    printf("FAIL: no video\n");
    return 1;
  }
  main_init_config();
  if (OpenScreen(32, 0, 1) != 0) {
    printf("FAIL: no window\n");
    return 1;
  }
  FunctionInit();
  SetFrameWait(0);
  FocusGame();
  Check(XKeysActive() == 1, "the reader did not start in a window on X");
  // The names first, through SDL's own key events.
  XKeysEnd();
  CheckNames();
  Check(XKeysBegin() == 1, "the reader did not start again");
  FocusGame();
  CheckTaps();
  CheckFocusLoss();
  CheckFullScreenKeys();
  CheckFloods();
  ExitProgram();
  XCloseDisplay(g_sender);
  if (!g_failed) printf("ok\n");
  return g_failed;
}
