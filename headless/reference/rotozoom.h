// The enlargement of the finished picture through SDL_gfx's generic zoom:
// the independent reference the tests and the benchmarks hold the game's
// own enlargement (BltGSreface) to. The game itself does not link SDL_gfx.
#pragma once

// Enlarges the picture in the top-left corner of the drawing target as
// BltGSreface(scale) does, through a zoomed copy in a new surface.
void BltGSrefaceRotozoom(int scale);
