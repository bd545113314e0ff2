// Playing a recorded game through the real scene loop: its start
// conditions, one frame of its input, the digest of the play state, and
// the check of a whole replay.
#pragma once

#include <cstdint>
#include <string>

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
// Puts the program in the state the replay's game started from, so that the
// next frame enters the play scene.
void ReplayStart(const Replay& r);
// Whether the play scene asked to be left (the game's end for a replay).
bool ReplayPlayLeft();
// The score and the statistics of now, as a replay keeps them.
void ReplayFinalResult(Replay* r);
// Whether a recording takes a digest after this frame: every check_every
// frames and after the last.
bool ReplayDigestDue(int frame, int check_every, bool last);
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
