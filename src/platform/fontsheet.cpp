// The glyphs of the font sheet, cell by cell.
#include "platform/fontsheet.h"

const char g_FontGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.()[]#$%'\"!?+-*/=:oxst0123456789";
