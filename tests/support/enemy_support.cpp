/*
 * Puts the enemy-side play state into a known condition, steps it, and inspects the result through
 * the shared pools. A test resets first and then places a player, since the reset clears the play
 * state; after each frame it can read live shots, counts and collision boxes. PeekRand restores
 * the generator state, so looking ahead leaves later draws unchanged.
 */
#include "support/enemy_support.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "act/act.h"
#include "act/attack.h"
#include "act/collision.h"
#include "act/effect.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/object.h"
#include "act/playstate.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"

void EnemyResetPlay() {
  // The generator's state before any test has drawn from it.
  static const uint32_t kRandStart = funcRandGetState();
  clear_play_state();
  g_Rank = 100;
  prepare_enemy_aim();
  for (int slot = SAVE_ENEMY_BULLET; slot <= SAVE_GAMEOVER; ++slot) SetSaveDate(slot, 0);
  SetSaveDate(SAVE_DIFFICULTY, DIFF_NORMAL);
  funcRandSetState(kRandStart);
}

void PlaceTestPlayer(int x, int y) {
  player[0].life = 120;
  player[0].x = x;
  player[0].y = y;
  player[0].power = 1;
  player[0].hit_w = 800;
  player[0].hit_h = 800;
}

void EnemyFrame() {
  move_delete_collision();
  move_enemy();
  move_eneshot();
}

std::vector<int> PeekRand(const std::vector<int>& ranges) {
  uint32_t saved = funcRandGetState();
  std::vector<int> out;
  // All ranges draw from one running sequence, so their order matters.
  for (int n : ranges) out.push_back(funcRand(n));
  funcRandSetState(saved);
  return out;
}

void AdvanceRandUntil(int n, int value) {
  for (int guard = 0; guard < 1000000; ++guard) {
    // Saving before each draw lets the match be undone, so the caller's next funcRand(n) returns
    // value. The value must be one that funcRand(n) can return, or the search ends after 1000000
    // draws.
    uint32_t saved = funcRandGetState();
    if (funcRand(n) == value) {
      funcRandSetState(saved);
      return;
    }
  }
}

std::vector<ShotSeen> LiveShots() {
  std::vector<ShotSeen> out;
  for (const auto& s : eneshot)
    if (s.life > 0) out.push_back({s.x, s.y, s.dir, s.speed});
  return out;
}

void ClearShots() {
  for (auto& s : eneshot) s = CharctarBuffer{};
}

int CountLive(const CharctarBuffer* pool, int size) {
  int n = 0;
  for (int i = 0; i < size; ++i) n += pool[i].life > 0;
  return n;
}

int CountType(const CharctarBuffer* pool, int size, int type) {
  int n = 0;
  for (int i = 0; i < size; ++i) n += pool[i].life > 0 && pool[i].type == type;
  return n;
}

int CountBoxes(int type) {
  int n = 0;
  for (const auto& c : collision) n += c.used > 0 && c.type == type;
  return n;
}

CollisionEntry EntryOf(int type, int index, const CharctarBuffer& r) {
  CollisionEntry c{};
  c.used = 1;
  c.type = type;
  c.index = index;
  c.x = r.x;
  c.y = r.y;
  c.w = r.hit_w;
  c.h = r.hit_h;
  c.flag = 0;
  c.power = r.power;
  return c;
}

// One second of silence, shared by every effect id.
static Uint8 g_silence[44100 * 4];

bool EnemyOpenSilentSound() {
  soundInitBuffer();
  if (!sound_use) return false;
  // Mix_QuickLoad_RAW keeps a pointer to the samples instead of copying them, so the buffer must
  // outlive the chunks.
  for (int id = 0; id <= SE_SELECT; ++id)
    chunk[id] = Mix_QuickLoad_RAW(g_silence, sizeof g_silence);
  return true;
}

void EnemyCloseSilentSound() {
  // Effects are stopped first so that none is still playing when the player is released.
  soundStopSeAll();
  soundRelease();
}

bool SoundTagged(int id) {
  for (int c = 0; c < SOUND_CHANNEL_NUM; ++c)
    if (chunkChannel[c] == id) return true;
  return false;
}
