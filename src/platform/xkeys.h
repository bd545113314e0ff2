// The keyboard read from the X server by the game itself. SDL's X events
// look through every waiting event for each key let go (to tell the
// keyboard's own repeat from the player), and one pump of SDL's takes every
// event that keeps arriving: under a flood of key events on a busy machine
// one pump never ends, and the game answers nothing. Where the window is on
// X, the game therefore takes the window's key events away from SDL and
// reads them over a connection of its own, a bounded number a frame, into
// held keys of its own. Elsewhere (another window system, SDL's dummy
// driver, a page) SDL's key events serve as ever.
#pragma once

#include <SDL.h>

enum {
  // Key events one frame takes at the most; the rest wait for the next.
  XKEYS_FRAME_MAX = 1024,
  // Waiting events beyond which the game has fallen too far behind to read
  // them all: it drops them and takes the keyboard's state from the server.
  XKEYS_BACKLOG_MAX = 8192,
};

// After every change of the video mode (the window may be new): takes the
// window's key events for the game's own reader; 1 when it reads them, 0
// when SDL's key events serve.
int XKeysBegin();
// Whether the game's own reader has the keyboard.
int XKeysActive();
// Takes the key events that came since the last call, at most
// XKEYS_FRAME_MAX of them, and hands each to note (when not null) as the SDL
// key event it stands for; the held keys follow them. A key the window
// loses with the focus is let go. Returns how many events were taken.
int XKeysTake(void (*note)(const SDL_Event& ev));
// The keys held as the reader last saw them, SDLK_LAST of them by SDLKey.
const Uint8* XKeysHeld();
// Gives the window's key events back to SDL and closes the connection.
void XKeysEnd();
// The SDLKey that SDL gives a key whose first keysym (no shift, first
// group) is this X keysym; 0 for a key SDL has no name for.
int XKeysymToKey(unsigned long keysym);
