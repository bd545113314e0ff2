// The digest of the play state and the rest of what a replay takes from
// the game.
#include "replay/digest.h"

#include <cstring>

#include "act/object.h"
#include "act/playstate.h"
#include "frame/setscene.h"
#include "platform/function.h"
#include "platform/maths.h"

// Key events and the device input that holds each of them.
struct EventSource {
  int event;
  int key;     // SDLKey, or -1
  int button;  // joystick button, or -1
};
static const EventSource kEventSources[] = {
    {KEV_UP, SDLK_UP, -1},
    {KEV_LEFT, SDLK_LEFT, -1},
    {KEV_DOWN, SDLK_DOWN, -1},
    {KEV_RIGHT, SDLK_RIGHT, -1},
    {KEV_PAD9, -1, 9},
    {KEV_PAD8, -1, 8},
    {KEV_PAD5, -1, 5},
    {KEV_PAD4, -1, 4},
    {KEV_OK, SDLK_z, -1},
    {KEV_FOURTH, SDLK_v, -1},
    {KEV_THIRD, SDLK_c, -1},
    {KEV_CANCEL, SDLK_x, -1},
    {KEV_VOLUME_UP, SDLK_F2, -1},
    {KEV_VOLUME_DOWN, SDLK_F1, -1},
    {KEV_QUIT, SDLK_ESCAPE, -1},
};

void RawInputFromEvents(uint32_t mask, RawInput* in) {
  memset(in, 0, sizeof(*in));
  for (const EventSource& s : kEventSources) {
    if (!(mask & (1u << s.event))) continue;
    if (s.key >= 0) in->key[s.key] = 1;
    if (s.button >= 0) in->button[s.button] = 1;
  }
}

uint32_t HeldEventMask() {
  uint32_t mask = 0;
  for (int i = 0; i < KEY_EVENT_NUM; ++i)
    if (key_eventPress[i]) mask |= 1u << i;
  return mask;
}

// The window's settings: its scale, and the slots that only the window and
// the key setup use.
enum { WINDOW_SLOTS_FIRST = 300, WINDOW_SLOTS_END = 400 };
static int s_window_slots[WINDOW_SLOTS_END - WINDOW_SLOTS_FIRST];
static int s_window_scale;

void FreezeWindowSettings() {
  memcpy(s_window_slots, gameflag + WINDOW_SLOTS_FIRST, sizeof(s_window_slots));
  s_window_scale = gameflag[SAVE_WINDOW_SCALE];
}

void KeepWindowSettings(const int* settings) {
  memcpy(gameflag + WINDOW_SLOTS_FIRST, settings + WINDOW_SLOTS_FIRST, sizeof(s_window_slots));
  gameflag[SAVE_WINDOW_SCALE] = settings[SAVE_WINDOW_SCALE];
}

// The digest: four lanes over the bytes taken eight at a time (xor, multiply
// by the 64-bit FNV prime, rotate), so that the multiplications of
// neighbouring words overlap and a digest of the whole play state costs a
// small part of a frame; the bytes past the last whole 32 go one by one.
struct Digest {
  uint64_t lane[4];
};
static const uint64_t kPrime = 1099511628211ull;

static uint64_t Step(uint64_t h, uint64_t w) {
  h = (h ^ w) * kPrime;
  return h << 31 | h >> 33;
}

static void Mix(Digest* d, const void* data, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    uint64_t w[4];
    memcpy(w, p + i, sizeof(w));  // little-endian on every machine the game runs on
    for (int k = 0; k < 4; ++k) d->lane[k] = Step(d->lane[k], w[k]);
  }
  for (; i < size; ++i) d->lane[0] = Step(d->lane[0], p[i]);
}

uint64_t PlayStateDigest() {
  Digest d = {{14695981039346656037ull, 0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full,
               0x165667b19e3779f9ull}};
  for (int i = 0; i < PLAY_STATE_NUM; ++i) Mix(&d, g_PlayState[i].addr, g_PlayState[i].size);
  // Around the play scene: the scene ids, the shake's offset, the switch the
  // game was recorded with and the generator.
  const int around[] = {g_scene,       g_scene_req,   disp_offset_x,
                        disp_offset_y, g_DebugMuteki, static_cast<int>(funcRandGetState())};
  Mix(&d, around, sizeof(around));
  Mix(&d, gameflag, SAVE_WINDOW_SCALE * sizeof(int));
  Mix(&d, &s_window_scale, sizeof(s_window_scale));
  Mix(&d, gameflag + SAVE_WINDOW_SCALE + 1,
      (WINDOW_SLOTS_FIRST - SAVE_WINDOW_SCALE - 1) * sizeof(int));
  Mix(&d, s_window_slots, sizeof(s_window_slots));
  Mix(&d, gameflag + WINDOW_SLOTS_END, (GAMEFLAG_NUM - WINDOW_SLOTS_END) * sizeof(int));
  uint64_t h = d.lane[0];
  for (int k = 1; k < 4; ++k) h = Step(h, d.lane[k]);
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 32);
}

void ReplaySettings(const Replay& r, int* out) {
  if (r.settings.size() == GAMEFLAG_NUM) {
    memcpy(out, r.settings.data(), GAMEFLAG_NUM * sizeof(int));
    return;
  }
  // A fresh program on a machine without a settings file.
  int keep[GAMEFLAG_NUM];
  memcpy(keep, gameflag, sizeof(keep));
  set_default_flags();
  SetSaveDate(SAVE_FIXED121, 50);  // as every start-up sets it
  SetSaveDate(SAVE_DIFFICULTY, r.difficulty);
  memcpy(out, gameflag, sizeof(keep));
  memcpy(gameflag, keep, sizeof(keep));
}

bool ReplayPlayLeft() {
  return g_scene_req != SCENE_ACT || g_scene != SCENE_ACT;
}

void ReplayFinalResult(Replay* r) {
  r->final_score = player[0].score;
  r->final_stats.clear();
  for (int slot = SAVE_HISCORE_EASY; slot <= SAVE_GAMEOVER; ++slot)
    r->final_stats.push_back(GetSaveDate(slot));
}

bool ReplayDigestDue(int frame, int check_every, bool last) {
  return last || (frame + 1) % check_every == 0;
}
