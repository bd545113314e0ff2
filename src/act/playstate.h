// The play state: every variable that a game's logic carries from one frame
// to the next, in one table. A new game clears it, the recorded games digest
// it and snapshots copy it, so a piece of state added to the play scene is
// added here once and is then reset, checked and saved everywhere.
#pragma once

#include <cstddef>

struct PlayStateEntry {
  void* addr;
  size_t size;
  const char* name;  // the variable's name, as the symbol table spells it
};

// The play state, in the order the digests read it.
extern const PlayStateEntry g_PlayState[];
extern const int PLAY_STATE_NUM;

// The file-scope variables of the play scene that hold no play state, each for
// a reason given beside it in playstate.cpp: scratch rebuilt from the play state
// before it is read, hints derived from it, and switches of the tests.
extern const char* const g_PlayScratch[];
extern const int PLAY_SCRATCH_NUM;

// Sets every entry to zero (game start).
void clear_play_state();
// Bytes of the whole play state, and copies of it out and back in.
size_t play_state_size();
void save_play_state(unsigned char* out);
void load_play_state(const unsigned char* in);
