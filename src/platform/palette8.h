// Pictures on an 8-bit display.
#pragma once

#include <SDL.h>

// The picture in the 8-bit display's format, every pixel the palette colour
// nearest to its own. SDL's own conversion first cuts each colour to 3-3-2
// bits, which turns the game's dark blues black and its greys red or yellow.
// Null when the display is not 8-bit or the surface cannot be made.
SDL_Surface* ToDisplayPalette(SDL_Surface* raw);
