// The draw list: between BeginBandedDraw and EndBandedDraw every drawing
// is kept as a command in a fixed-size list and drawn when the list ends,
// is full, or something is about to change a picture drawn from or the
// drawing target: then band by band of target rows, so that the rows stay
// in the processor's cache. A list that covers its picture with its first
// command, drawn again onto a target that holds what it drew last time
// with nothing changed since, is not drawn again: its pixels are there. Every command writes only
// the rows of its band and reads only its source and the target pixels it writes, so the picture is
// the one drawing each at once gives. Outside the pair drawing is at once.
#pragma once

#include "platform/pixels.h"

void BeginBandedDraw();
void EndBandedDraw();
// Draws everything kept so far.
void FlushDraw();
// While set, commands are kept and run out as ever but draw no pixel: a
// window nobody can see (minimised) costs no drawing.
void SkipDrawingPixels(int skip);

// Something other than the draw list changed a picture the game draws on
// or from (a slot loaded, freed or swapped, a new window surface, the
// frame enlarged in place): a list is then drawn whatever it drew before.
void NotePixelsChanged();
// Whether any picture may have changed since the last call with seen;
// seen then remembers now.
int PixelsChangedSince(unsigned* seen);

// Draws a command onto t now or keeps it; the list keeps commands for one
// target at a time and draws them before it takes another. A command whose
// source is the target itself is drawn at once, after everything kept.
void SubmitDraw(const DrawCmd& c, SDL_Surface* t);
// Draws a command onto t at once, after everything kept.
void DrawNow(const DrawCmd& c, SDL_Surface* t);
// Reserves room for the n column records of the next command (n at most
// DRAW_COLUMNS_MAX), kept as long as the command is; draws nothing.
enum { DRAW_COLUMNS_MAX = 1024 };
ColumnRows* ReserveColumnRows(int n);
