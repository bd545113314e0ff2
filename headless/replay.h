// Recorded games: the held key events of every frame plus the start
// conditions, replayed through the headless runner with periodic digests of
// the whole play state, so that any change of game behaviour shows as the
// first frame whose digest differs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/function.h"

struct Replay {
  int difficulty = 1;           // save slot 64 at the start
  int muteki = 0;               // the invulnerability debug switch
  uint32_t rand_state = 0;      // state of the generator behind funcRand at the start
  int check_every = 60;         // frames between digests
  std::vector<uint32_t> input;  // held key events (bit n = event n), per frame
  std::vector<std::pair<int, uint64_t>> checks;  // (frame, digest after that frame)
  int final_score = 0;
  std::vector<int> final_stats;  // save slots 201..215 at the end
  std::string note;              // what the game shows, for people
};

// Fills a raw input sampling that holds exactly the key events of the mask.
void RawInputFromEvents(uint32_t mask, RawInput* in);
// The key events held by the last KeyInput, as a mask.
uint32_t HeldEventMask();
// A digest of everything the play scene's logic reads and writes, the settings
// array, the scene ids and the random generator.
uint64_t PlayStateDigest();

// Starts a game from the replay's conditions in a fresh headless program.
// HeadlessOpen must have been called.
void ReplayStart(const Replay& r);

// Plays a game from the replay's start conditions, taking each frame's input
// from pilot(frame) and recording it with digests and the final result.
// The game ends after frames frames, or earlier when the play scene is left.
// stop, when given, is asked after every frame whether the recording is complete.
typedef uint32_t (*ReplayPilot)(int frame, void* user);
typedef int (*ReplayStop)(int frame, void* user);
void ReplayRecord(Replay* r, int frames, ReplayPilot pilot, void* user, ReplayStop stop = nullptr);
// Replays and compares. Returns -1 when everything matched, else the frame of
// the first differing digest (or the replay's length for a differing result).
int ReplayVerify(const Replay& r, std::string* why);

int ReplaySave(const Replay& r, const char* path);
int ReplayLoad(Replay* r, const char* path);
