// The X server and window SDL opened, for the parts of the game that talk
// to the server over connections of their own (presenting, the keyboard).
#pragma once

#include <X11/Xlib.h>

// SDL's connection and window when the window is on X; false elsewhere (no
// window yet, another window system, SDL's dummy driver). frame, when
// given, gets the window the window manager moves (the window itself where
// SDL names none).
bool SdlX11Window(Display** display, Window* window, Window* frame = nullptr);
