// A headless video fixture for tests that draw: a 640 x 360 x 32 window on
// SDL's dummy driver as the drawing target, with every drawing switch reset.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

// Reads the pixel at (x, y) of a surface as RGB (locks when the surface needs it).
void ReadRGB(SDL_Surface* surface, int x, int y, int* r, int* g, int* b);
// Expects the pixel at (x, y) of a surface to be this RGB colour, one check a channel.
void ExpectRGB(SDL_Surface* s, int x, int y, int r, int g, int b);
// Writes an RGB colour to the pixel at (x, y) of a surface.
void PutRGB(SDL_Surface* surface, int x, int y, int r, int g, int b);
// Fills surface slot `slot` with a new w x h surface of one colour, in the
// display format, with pure green as its transparent colour (as LoadBitmap(.., 1)).
void FillSlot(int slot, int w, int h, int r, int g, int b);
// Counts the pixels of a surface that are not black and gives their bounding
// box as left, top, right, bottom (inclusive); 0 and an untouched box when none.
int DrawnBox(SDL_Surface* surface, int* left, int* top, int* right, int* bottom);
// The same as one record: n pixels drawn, their box l, t, r, b (all -1 when none).
struct Box {
  int n, l, t, r, b;
};
Box Drawn(SDL_Surface* s);
// Opens a different video mode for one test and makes it the drawing target.
// The next VideoTest set-up goes back to 640 x 360 x 32. Returns the window surface.
SDL_Surface* SetTestVideoMode(int w, int h, int bpp);

// Every test starts with: SDL video up, a 640 x 360 x 32 window as g_screen
// (clip rectangle the whole window), all surface slots empty, drawing not
// redirected, display offset (0, 0), no mosaic, culling on, the screen black.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
