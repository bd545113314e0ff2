// Sprites as prepared runs of visible pixels (the type is pixels.h's): for
// every sprite of a sheet with a colour key, each row from its first visible
// pixel to its last. Built when a sheet is loaded, dropped whenever the
// sheet changes.
#pragma once

#include "platform/pixels.h"

// The runs of a sprite cut from sheet, the picture in its slot, when it can
// be drawn by them, else null (no sheet, not of the 32-bit kind, or without
// a colour key). The caller never asks while drawing goes into the sheet.
const SpriteRuns* SpriteRunsOf(int code, const SDL_Surface* sheet);
// Prepares the runs of every sprite on a slot's picture (done on loading).
void BuildSpriteRuns(int slot, const SDL_Surface* sheet);
// The same a part at a time: prepares the sprites of the slot from sprite
// number `code` on until about `pixels` pixels of them are done (any number
// when negative), and returns the number to go on from (CHARCODE_NUM once
// all are done).
int BuildSpriteRunsFrom(int slot, const SDL_Surface* sheet, int code, long pixels);
// Prepares the runs of one sprite, unless they are already.
void PrepareSpriteRuns(int code, const SDL_Surface* sheet);
// Has a sprite whose runs are not prepared drawn without them until its
// sheet next changes (its rows are not loaded yet).
void HoldSpriteRuns(int code);
// Forgets them: the slot's picture changed or went. The one place runs are
// invalidated; they are prepared again when next asked for.
void DropSpriteRuns(int slot);
