// The draw list: between BeginBandedDraw and EndBandedDraw every drawing
// is kept as a command in a fixed-size list and drawn when the list ends,
// is full, or something is about to change a picture drawn from or the
// drawing target: then band by band of target rows, so that the rows stay
// in the processor's cache. Every command writes only the rows of its band
// and reads only its source and the target pixels it writes, so the picture
// is the one drawing each at once gives. Outside the pair drawing is at once.
#pragma once

#include "platform/pixels.h"

void BeginBandedDraw();
void EndBandedDraw();
// Draws everything kept so far.
void FlushDraw();

// Draws a command now or keeps it. A command whose source is the target
// itself is drawn at once, after everything kept.
void SubmitDraw(const DrawCmd& c);
// The same onto another surface than the drawing target: drawn at once.
void SubmitDrawTo(const DrawCmd& c, SDL_Surface* t);
// Room for the n column records of the next command (n at most
// DRAW_COLUMNS_MAX), kept as long as the command is.
enum { DRAW_COLUMNS_MAX = 1024 };
ColumnRows* DrawColumnRows(int n);
