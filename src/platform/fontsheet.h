// The font sheet's layout (sprite SPR_FONT): which glyph sits in which cell of
// its 16-column grid, the cell size and how far a letter moves the pen. The
// game writes with it and the picture generator draws the sheet by it.
#pragma once

extern const char g_FontGlyphs[];  // the 58 glyphs in the order of their cells
enum { FONT_GLYPH_NUM = 58, FONT_CELL = 32, FONT_ADVANCE = 18 };
