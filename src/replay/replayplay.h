// Playing a recorded game through the real scene loop: its start
// conditions, one frame of its input, and the check of a whole replay.
#pragma once

#include <cstdint>
#include <string>

#include "platform/input.h"
#include "replay/digest.h"
#include "replay/replay.h"

// Puts the program in the state the replay's game started from, so that the
// next frame enters the play scene.
void ReplayStart(const Replay& r);
// One frame of the scene loop with the key events of the mask held.
// Returns 1 once the loop has to end.
int ReplayFrame(uint32_t mask);

// What a check of a replay found.
struct ReplayCheck {
  int failed_at = -1;          // the frame of the first difference, -1 when none
  bool other_version = false;  // recorded by another version of the game
  std::string why;             // one line for the player
};
// Compares the digest of now with the replay's for frame (when it has one).
// Returns false at a difference, with *out filled in.
bool ReplayCheckFrame(const Replay& r, int frame, size_t* next_check, ReplayCheck* out);
// Compares the result at the end; false with *out filled in at a difference.
bool ReplayCheckEnd(const Replay& r, ReplayCheck* out);

// Plays the whole replay from its start as fast as the loop goes and
// compares. Returns -1 when everything matched, else the frame of the first
// differing digest (or the replay's length for a differing result).
int ReplayVerify(const Replay& r, std::string* why);
