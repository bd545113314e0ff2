// The keyboard read from the X server by the game itself (see xkeys.h).
#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>

#include "platform/x11window.h"
#include "platform/xkeys.h"

namespace {

Display* s_display;  // the reader's own connection
Window s_window;     // SDL's window, whose key events the reader takes
int s_active;
int s_detectable;         // the server leaves out the release of each repeat
Uint8 s_held[SDLK_LAST];  // by SDLKey
Uint16 s_keymap[256];     // X key code -> SDLKey
volatile int s_x_error;   // a request of the reader's connection was refused
XErrorHandler s_other_errors;

// The keys SDL names by what they do rather than by a character.
struct NamedKey {
  unsigned long keysym;
  int key;
};
const NamedKey kNamedKeys[] = {
    {XK_BackSpace, SDLK_BACKSPACE},
    {XK_Tab, SDLK_TAB},
    {XK_Clear, SDLK_CLEAR},
    {XK_Return, SDLK_RETURN},
    {XK_Pause, SDLK_PAUSE},
    {XK_Scroll_Lock, SDLK_SCROLLOCK},
    {XK_Sys_Req, SDLK_SYSREQ},
    {XK_Escape, SDLK_ESCAPE},
    {XK_Delete, SDLK_DELETE},
    {XK_Home, SDLK_HOME},
    {XK_Left, SDLK_LEFT},
    {XK_Up, SDLK_UP},
    {XK_Right, SDLK_RIGHT},
    {XK_Down, SDLK_DOWN},
    {XK_Prior, SDLK_PAGEUP},
    {XK_Next, SDLK_PAGEDOWN},
    {XK_End, SDLK_END},
    {XK_Print, SDLK_PRINT},
    {XK_Insert, SDLK_INSERT},
    {XK_Undo, SDLK_UNDO},
    {XK_Help, SDLK_HELP},
    {XK_Break, SDLK_BREAK},
    {XK_Mode_switch, SDLK_MODE},
    {XK_Num_Lock, SDLK_NUMLOCK},
    {XK_Caps_Lock, SDLK_CAPSLOCK},
    {XK_Shift_L, SDLK_LSHIFT},
    {XK_Shift_R, SDLK_RSHIFT},
    {XK_Control_L, SDLK_LCTRL},
    {XK_Control_R, SDLK_RCTRL},
    {XK_Alt_L, SDLK_LALT},
    {XK_Alt_R, SDLK_RALT},
    {XK_ISO_Level3_Shift, SDLK_RALT},
    {XK_Meta_L, SDLK_LMETA},
    {XK_Meta_R, SDLK_RMETA},
    {XK_Super_L, SDLK_LMETA},
    {XK_Super_R, SDLK_RMETA},
    // Keys SDL names by their place: where the usual keyboard map puts
    // F13 to F15, the power key and the menu key of some keyboards.
    {XF86XK_Tools, SDLK_F13},
    {XF86XK_Launch5, SDLK_F14},
    {XF86XK_Launch6, SDLK_F15},
    {XF86XK_PowerOff, SDLK_POWER},
    {XF86XK_MenuKB, SDLK_MENU},
    // The keypad by place, whether Num Lock is on or off.
    {XK_KP_Insert, SDLK_KP0},
    {XK_KP_End, SDLK_KP1},
    {XK_KP_Down, SDLK_KP2},
    {XK_KP_Next, SDLK_KP3},
    {XK_KP_Left, SDLK_KP4},
    {XK_KP_Begin, SDLK_KP5},
    {XK_KP_Right, SDLK_KP6},
    {XK_KP_Home, SDLK_KP7},
    {XK_KP_Up, SDLK_KP8},
    {XK_KP_Prior, SDLK_KP9},
    {XK_KP_Delete, SDLK_KP_PERIOD},
    {XK_KP_Decimal, SDLK_KP_PERIOD},
    {XK_KP_Divide, SDLK_KP_DIVIDE},
    {XK_KP_Multiply, SDLK_KP_MULTIPLY},
    {XK_KP_Subtract, SDLK_KP_MINUS},
    {XK_KP_Add, SDLK_KP_PLUS},
    {XK_KP_Enter, SDLK_KP_ENTER},
    {XK_KP_Equal, SDLK_KP_EQUALS},
};

// The modifier keys, which SDL also reports in each key event and holds
// when the window comes back with them down.
struct Modifier {
  int key;
  int mod;
};
const Modifier kModifiers[] = {
    {SDLK_LSHIFT, KMOD_LSHIFT}, {SDLK_RSHIFT, KMOD_RSHIFT}, {SDLK_LCTRL, KMOD_LCTRL},
    {SDLK_RCTRL, KMOD_RCTRL},   {SDLK_LALT, KMOD_LALT},     {SDLK_RALT, KMOD_RALT},
    {SDLK_LMETA, KMOD_LMETA},   {SDLK_RMETA, KMOD_RMETA},   {SDLK_MODE, KMOD_MODE},
};

// The refusals of the reader's own connection are noted (a window the reader
// cannot take the keys of leaves them to SDL); those of other connections go
// where they went.
int OnXError(Display* display, XErrorEvent* error) {
  if (display == s_display) {
    s_x_error = 1;
    return 0;
  }
  return s_other_errors ? s_other_errors(display, error) : 0;
}

SDLMod HeldModifiers() {
  int mod = 0;
  for (const Modifier& m : kModifiers)
    if (s_held[m.key]) mod |= m.mod;
  return static_cast<SDLMod>(mod);
}

int IsModifier(int key) {
  for (const Modifier& m : kModifiers)
    if (m.key == key) return 1;
  return 0;
}

// A key goes down or up; a change is handed on as SDL's key event would be.
void SetKey(int key, int down, unsigned keycode, void (*note)(const SDL_Event&)) {
  if (key <= 0 || key >= SDLK_LAST || s_held[key] == down) return;
  s_held[key] = static_cast<Uint8>(down);
  if (!note) return;
  SDL_Event ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.scancode = static_cast<Uint8>(keycode);
  ev.key.keysym.sym = static_cast<SDLKey>(key);
  ev.key.keysym.mod = HeldModifiers();
  note(ev);
}

// The held keys made to agree with the keyboard's state (a bit a key code,
// as the server reports it): a key that is up is let go; one that is down
// is held when all is true, else only a modifier (a key held as the window
// comes back is no new press).
void Reconcile(const char state[32], int all, void (*note)(const SDL_Event&)) {
  Uint8 down[SDLK_LAST] = {};
  for (int code = 8; code < 256; ++code)
    if ((state[code >> 3] >> (code & 7)) & 1) down[s_keymap[code]] = 1;
  for (int key = 1; key < SDLK_LAST; ++key) {
    if (s_held[key] && !down[key]) SetKey(key, 0, 0, note);
    if (!s_held[key] && down[key] && (all || IsModifier(key))) SetKey(key, 1, 0, note);
  }
}

// Which SDLKey each key code gives, from the server's keyboard map.
void ReadKeyMap() {
  std::memset(s_keymap, 0, sizeof(s_keymap));
  int first = 0, last = 0, per = 0;
  XDisplayKeycodes(s_display, &first, &last);
  if (first < 8) first = 8;
  if (last > 255) last = 255;
  if (last < first) return;
  KeySym* syms =
      XGetKeyboardMapping(s_display, static_cast<KeyCode>(first), last - first + 1, &per);
  if (!syms) return;
  for (int code = first; per > 0 && code <= last; ++code)
    s_keymap[code] = static_cast<Uint16>(XKeysymToKey(syms[(code - first) * per]));
  XFree(syms);
}

// Where the server cannot leave out the keyboard's own repeats, a release
// that comes with a press of the same key at the same moment is one: both go.
int IsRepeat(const XKeyEvent& up) {
  if (s_detectable || XEventsQueued(s_display, QueuedAlready) == 0) return 0;
  XEvent next;
  XPeekEvent(s_display, &next);
  if (next.type != KeyPress || next.xkey.keycode != up.keycode || next.xkey.time != up.time)
    return 0;
  XNextEvent(s_display, &next);
  return 1;
}

// One event of the reader's connection; how many it took (a repeat takes two).
int Handle(const XEvent& ev, void (*note)(const SDL_Event&)) {
  switch (ev.type) {
    case KeyPress:
    case KeyRelease:
      if (ev.type == KeyRelease && IsRepeat(ev.xkey)) return 2;
      SetKey(s_keymap[ev.xkey.keycode & 255], ev.type == KeyPress, ev.xkey.keycode, note);
      break;
    case FocusOut:
      // A grab (a window manager's key) or the pointer moving keeps the focus.
      if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab) break;
      if (ev.xfocus.detail == NotifyInferior || ev.xfocus.detail == NotifyPointer) break;
      for (int key = 1; key < SDLK_LAST; ++key) SetKey(key, 0, 0, note);
      break;
    case KeymapNotify:  // comes with the focus
      Reconcile(ev.xkeymap.key_vector, 0, note);
      break;
    case MappingNotify:
      if (ev.xmapping.request != MappingPointer) {
        XRefreshKeyboardMapping(const_cast<XMappingEvent*>(&ev.xmapping));
        ReadKeyMap();
      }
      break;
    default:
      break;
  }
  return 1;
}

// Too far behind: every waiting event goes, and the held keys become what
// the keyboard holds now. Taps among the dropped events are lost; no key
// stays held that is up, none is up that is held.
void CatchUp(void (*note)(const SDL_Event&)) {
  XSync(s_display, True);
  char state[32];
  XQueryKeymap(s_display, state);
  Reconcile(state, 1, note);
}

// SDL's client on the window with its key events or without them.
void SdlKeyEvents(Display* sdl_display, Window window, int on) {
  XWindowAttributes wa;
  if (!XGetWindowAttributes(sdl_display, window, &wa)) return;
  const long keys = KeyPressMask | KeyReleaseMask;
  XSelectInput(sdl_display, window, on ? wa.your_event_mask | keys : wa.your_event_mask & ~keys);
  XFlush(sdl_display);
}

bool Open(const char* name) {
  s_display = XOpenDisplay(name);
  if (!s_display) return false;
  s_other_errors = XSetErrorHandler(OnXError);
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(s_display, True, &detectable);
  s_detectable = detectable ? 1 : 0;
  ReadKeyMap();
  return true;
}

}  // namespace

int XKeysymToKey(unsigned long keysym) {
  // Characters (Latin-1, and Unicode keysyms in that range) by the
  // character, letters in lower case.
  if ((keysym & 0xff000000UL) == 0x01000000UL && (keysym & 0xffffffUL) <= 0xff)
    keysym &= 0xffffffUL;
  if (keysym >= 'A' && keysym <= 'Z') return static_cast<int>(keysym + ('a' - 'A'));
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
    return static_cast<int>(keysym);
  // The letters of the other old keysym pages (Latin-2 to 4, Katakana,
  // Arabic, Cyrillic, Greek, Hebrew, Thai) are SDL's world keys by their
  // keysym's last byte.
  const unsigned long page = keysym >> 8, low = keysym & 0xff;
  if (((page >= 1 && page <= 7) || page == 0xc || page == 0xd) && low >= 0xa0)
    return static_cast<int>(low);
  if (keysym >= XK_F1 && keysym <= XK_F15) return SDLK_F1 + static_cast<int>(keysym - XK_F1);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return SDLK_KP0 + static_cast<int>(keysym - XK_KP_0);
  for (const NamedKey& k : kNamedKeys)
    if (k.keysym == keysym) return k.key;
  return 0;
}

int XKeysBegin() {
  Display* sdl_display;
  Window window;
  if (!SdlX11Window(&sdl_display, &window)) {
    s_active = 0;
    return 0;
  }
  if (!s_display && !Open(DisplayString(sdl_display))) return 0;
  // The reader's connection takes the key events first, so that the window
  // never has none; then SDL's lets them go.
  s_x_error = 0;
  XSelectInput(s_display, window,
               KeyPressMask | KeyReleaseMask | FocusChangeMask | KeymapStateMask);
  XSync(s_display, False);
  if (s_x_error) {
    s_active = 0;
    return 0;
  }
  SdlKeyEvents(sdl_display, window, 0);
  s_window = window;
  s_active = 1;
  char state[32];
  XQueryKeymap(s_display, state);
  Reconcile(state, 0, nullptr);
  return 1;
}

int XKeysActive() {
  return s_active;
}

int XKeysTake(void (*note)(const SDL_Event&)) {
  if (!s_active) return 0;
  // Xlib reads what the server has sent only once its queue is empty: what
  // waits beyond the queue waits in the server.
  if (XEventsQueued(s_display, QueuedAfterReading) > XKEYS_BACKLOG_MAX) CatchUp(note);
  int taken = 0;
  while (taken < XKEYS_FRAME_MAX && XEventsQueued(s_display, QueuedAlready) > 0) {
    XEvent ev;
    XNextEvent(s_display, &ev);
    taken += Handle(ev, note);
  }
  return taken;
}

const Uint8* XKeysHeld() {
  return s_held;
}

void XKeysEnd() {
  Display* sdl_display;
  Window window;
  if (s_active && SdlX11Window(&sdl_display, &window) && window == s_window)
    SdlKeyEvents(sdl_display, window, 1);
  s_active = 0;
  std::memset(s_held, 0, sizeof(s_held));
  if (!s_display) return;
  XCloseDisplay(s_display);
  s_display = nullptr;
  XSetErrorHandler(s_other_errors);
}
