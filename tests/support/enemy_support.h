// Helpers for the enemy-side tests: a clean play state, random-draw replay,
// shot collection and a silent sound player that records which effects sounded.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "act/collision.h"

// Clears the whole play state (the rank at 100, the aim taken from the empty
// state), the statistics, NORMAL, and the random generator back at its
// start-of-process state.
void EnemyResetPlay();
// The player alive at (x, y), standing still, with its hit box: a target the
// enemies aim at and their shots can hit.
void PlaceTestPlayer(int x, int y);

// One enemy-side logic frame as the play scene runs it, without the player:
// empty the collision table, then the enemy pass and the enemy-shot pass.
void EnemyFrame();

// The generator's next draws, without consuming them: the values funcRand
// would return for the given ranges, in order.
std::vector<int> PeekRand(const std::vector<int>& ranges);
// Advances the generator until the next funcRand(n) would return value.
void AdvanceRandUntil(int n, int value);

// A live enemy shot as the tests compare them.
struct ShotSeen {
  int x, y, dir, speed;
  bool operator==(const ShotSeen& o) const {
    return x == o.x && y == o.y && dir == o.dir && speed == o.speed;
  }
};
// Every live enemy shot in index order.
std::vector<ShotSeen> LiveShots();
// Clears the enemy-shot pool.
void ClearShots();
// Number of live records of a pool and, for effects and items, of one type.
int CountLive(const CharctarBuffer* pool, int size);
int CountType(const CharctarBuffer* pool, int size, int type);
// Number of collision entries in use of one COLTYPE.
int CountBoxes(int type);

// A collision entry for a record, as its owner would register it.
CollisionEntry EntryOf(int type, int index, const CharctarBuffer& r);

// The sound player opened on the dummy audio driver with a silent sample
// for every effect id, so that a played effect shows in its channel tags.
bool EnemyOpenSilentSound();
void EnemyCloseSilentSound();
// True when an effect with this id has been started and is tagged on a channel.
bool SoundTagged(int id);
