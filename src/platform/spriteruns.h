// Sprites as prepared runs of visible pixels: for every sprite of a sheet
// with a colour key, each row from its first visible pixel to its last, in
// the form the copy writes them, the pixels left out marked by their top
// bit. Built when a sheet is loaded, dropped whenever the sheet changes.
#pragma once

#include <SDL.h>

#include <cstdint>

struct SpriteRunRow {
  int lo, hi;  // the visible pixels of the row lie in columns [lo, hi)
  int at;      // column lo is px[at]
};

struct SpriteRuns {
  int w, h;
  const SpriteRunRow* rows;  // h of them
  const Uint32* px;
};

// The mark of a pixel a sprite leaves as it is (visible pixels never have it).
const Uint32 kRunSkip = 0x80000000u;

// The runs of a sprite when it can be drawn by them onto the drawing target
// as it is now, else null (the sheet is missing, not of the 32-bit kind,
// without a colour key, or drawing goes into it).
const SpriteRuns* SpriteRunsOf(int code);
// Prepares the runs of every sprite on a slot's picture (done on loading).
void BuildSpriteRuns(int slot);
// Forgets them: the slot's picture changed or went. The one place runs are
// invalidated; they are prepared again when next asked for.
void DropSpriteRuns(int slot);
