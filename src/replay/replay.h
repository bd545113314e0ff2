// Recorded games: the start conditions of a game, the held key events of
// every frame and digests of the play state every 60 frames. The same input
// from the same start gives the same game, so a replay shows the game again
// and its digests prove that it is the same game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "save/gameflag.h"

// The file: little-endian, in this order.
//   magic "TSRREPLY", format version (u32), game version (32 bytes, NUL padded),
//   when played (i64 Unix seconds), difficulty, muteki, generator state,
//   keys held before the first frame, frames between digests, flags,
//   final score (u32/i32 each), final statistics (15 x i32, slots 201..215),
//   the settings at the start (1024 x i32), the note (u32 length + bytes),
//   frames (u32), input runs (u32, then count + mask per run),
//   digests (u32, then frame u32 + digest u64 each).
enum {
  REPLAY_FORMAT = 2,            // 1 was the text of the first recordings
  REPLAY_VERSION_BYTES = 32,    // the game version's field
  REPLAY_NOTE_MAX = 240,        // bytes of the note
  REPLAY_STATS = 15,            // save slots 201..215
  REPLAY_FRAMES_MAX = 1 << 19,  // 2 h 25 min at 60 frames a second
  REPLAY_EVERY_MAX = 3600,      // frames between digests, at most
  REPLAY_FOCUS_BIT = 20,        // the window lost the focus before this frame
  REPLAY_MASK_BITS = 21,        // key events 0..19 and the focus
  REPLAY_FLAG_CUT = 1,          // the recording was full before the game ended
  REPLAY_FLAGS_KNOWN = REPLAY_FLAG_CUT,
  REPLAY_HEAD_BYTES =
      8 + 4 + REPLAY_VERSION_BYTES + 8 + 4 * 7 + 4 * REPLAY_STATS + 4 * GAMEFLAG_NUM,
};
// The largest file the reader takes: a digest every frame and a run per frame.
const size_t REPLAY_FILE_MAX = REPLAY_HEAD_BYTES + 4 + REPLAY_NOTE_MAX + 4 + 4 +
                               8 * size_t(REPLAY_FRAMES_MAX) + 4 + 12 * size_t(REPLAY_FRAMES_MAX);

struct Replay {
  std::string version;          // the game version that recorded it
  int64_t played_at = 0;        // Unix seconds at the start; 0 for the test recordings
  int difficulty = 1;           // save slot 64 at the start
  int muteki = 0;               // the invulnerability debug switch
  uint32_t rand_state = 0;      // state of the generator behind funcRand at the start
  uint32_t held_before = 0;     // key events held in the frame before the first
  int check_every = 60;         // frames between digests
  int flags = 0;                // REPLAY_FLAG_*
  std::vector<int> settings;    // the settings at the start; empty: a first run's
  std::vector<uint32_t> input;  // held key events (bit n = event n) and focus losses, per frame
  std::vector<std::pair<int, uint64_t>> checks;  // (frame, digest after that frame)
  int final_score = 0;
  std::vector<int> final_stats;  // save slots 201..215 at the end
  std::string note;              // what the game shows, for people
};

// Why a file is not a replay.
enum ReplayError {
  REPLAY_OK = 0,
  REPLAY_E_OPEN,      // missing, not a regular file, too large or unreadable
  REPLAY_E_MAGIC,     // not a replay of this game
  REPLAY_E_FORMAT,    // a format this game cannot read
  REPLAY_E_SHORT,     // the file ends inside a field
  REPLAY_E_FIELD,     // a start condition out of range
  REPLAY_E_INPUT,     // the input runs do not add up to the frames
  REPLAY_E_CHECKS,    // a digest outside the game or out of order
  REPLAY_E_TRAILING,  // bytes after the last digest
};
// One line for the player about the error.
const char* ReplayErrorText(int error);

// The game version this build writes into its replays.
const char* ReplayGameVersion();

// The file's bytes in memory into *r (unchanged unless the bytes are a replay).
int ReplayDecode(const unsigned char* data, size_t size, Replay* r);
// Reads a replay file; REPLAY_OK or the error.
int ReplayRead(const char* path, Replay* r);
// As ReplayRead, 0 or -1.
int ReplayLoad(Replay* r, const char* path);
// The file's bytes.
std::vector<unsigned char> ReplayEncode(const Replay& r);
// Writes the file as the settings are written (a new temporary file beside
// it, then renamed over it). 0, or -1 with errno.
int ReplaySave(const Replay& r, const char* path);
