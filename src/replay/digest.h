// What a replay holds of a game, taken from the game: the keys of a frame
// as a mask and back, the digest of the play state, the settings a replay
// starts from, the end of a game and its result.
#pragma once

#include <cstdint>

#include "platform/input.h"
#include "replay/replay.h"

// Fills a raw input sampling that holds exactly the key events of the mask.
void RawInputFromEvents(uint32_t mask, RawInput* in);
// The key events held by the last KeyInput, as a mask.
uint32_t HeldEventMask();
// A digest of everything the play scene's logic reads and writes, the settings
// array, the scene ids and the random generator. The window's own settings
// (its scale, slots 300..399: its size, the key setup) count as they were at
// the start, so resizing the window during a game changes nothing.
uint64_t PlayStateDigest();
// Takes the window's settings of now as the ones the digests count.
void FreezeWindowSettings();
// Puts these window settings back in place of a replay's (the window that
// shows a replay keeps its own).
void KeepWindowSettings(const int* settings);

// The settings a replay starts from: its own, or a first run's.
void ReplaySettings(const Replay& r, int* out);
// Whether the play scene asked to be left (the game's end for a replay).
bool ReplayPlayLeft();
// The score and the statistics of now, as a replay keeps them.
void ReplayFinalResult(Replay* r);
// Whether a recording takes a digest after this frame: every check_every
// frames and after the last.
bool ReplayDigestDue(int frame, int check_every, bool last);
