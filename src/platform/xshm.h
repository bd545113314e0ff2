// Presenting through the X server's shared memory. Where the window is on
// X and no graphics card draws it, SDL's software renderer takes a frame
// through three copies and a clear of the whole window before the X server
// copies it once more. Here the finished picture is enlarged straight into
// an image the X server reads from shared memory: one write by the game,
// one copy by the server (none by the game when the window is the picture's
// own size). Two images take turns, so that the game writes
// one while the server still copies the other. The game talks to the
// server over a connection of its own, so SDL's events stay SDL's.
#pragma once

#include <SDL.h>

// After every change of the video mode (the window may be new): opens the
// way for this window when the server and the window allow it. Returns the
// surface to draw on: a window of the picture's own size is drawn straight
// into the shared image (no copy by the game at all), any other into
// screen, SDL's window surface.
SDL_Surface* XShmBegin(SDL_Surface* screen);
// Hands over the picture in the top-left 640 x 360 of screen, the surface
// drawn on, enlarged to the window as PresentFrame does; 0 (nothing done)
// when the way is not open for this screen: the caller flips through SDL.
// When the way closes, drawing goes back to SDL's window surface
// (g_screen), with the picture.
int XShmPresent(SDL_Surface* screen);
// Lets go of the images and the connection; drawing goes back to SDL's
// window surface.
void XShmEnd();
