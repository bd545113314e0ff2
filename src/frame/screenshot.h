// The screenshot key: the 640 x 360 picture of the frame saved as a PNG file
// under the player's folder (save/screenshots/tessaroon-0001.png, the next
// free number, never over a file that is there), and a notice that says
// where it went or why it could not be saved. The web edition has no files
// of the player's to write, so there the key does nothing.
#pragma once

#include <SDL.h>

enum { SHOT_NUMBER_MAX = 9999 };

// Saves the picture in the top-left corner of the drawing target as the
// next numbered screenshot. Returns the number used, or -1 on failure.
int TakeScreenshot();
// Writes the top-left w x h of a surface to a new PNG file at path, which
// must not exist yet. 0, or -1 with errno set (nothing left behind).
int WritePngFile(const char* path, SDL_Surface* surface, int w, int h);
