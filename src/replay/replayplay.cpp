// Recorded games played back: the same per-frame input from the same start
// gives the same game, frame for frame.
#include "replay/replayplay.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "act/object.h"
#include "act/playstate.h"
#include "frame/focus.h"
#include "frame/scene.h"
#include "platform/dconv.h"
#include "platform/function.h"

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

// FNV-1a, 64 bits.
static void Mix(uint64_t* h, const void* data, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    *h ^= p[i];
    *h *= 1099511628211ull;
  }
}

uint64_t PlayStateDigest() {
  uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < PLAY_STATE_NUM; ++i) Mix(&h, g_PlayState[i].addr, g_PlayState[i].size);
  // Around the play scene: the scene ids, the shake's offset, the switch the
  // game was recorded with and the generator.
  const int around[] = {g_scene,       g_scene_req,   disp_offset_x,
                        disp_offset_y, g_DebugMuteki, static_cast<int>(funcRandGetState())};
  Mix(&h, around, sizeof(around));
  Mix(&h, gameflag, SAVE_WINDOW_SCALE * sizeof(int));
  Mix(&h, &s_window_scale, sizeof(s_window_scale));
  Mix(&h, gameflag + SAVE_WINDOW_SCALE + 1,
      (WINDOW_SLOTS_FIRST - SAVE_WINDOW_SCALE - 1) * sizeof(int));
  Mix(&h, s_window_slots, sizeof(s_window_slots));
  Mix(&h, gameflag + WINDOW_SLOTS_END, (GAMEFLAG_NUM - WINDOW_SLOTS_END) * sizeof(int));
  return h;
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

void ReplayStart(const Replay& r) {
  ReplaySettings(r, gameflag);
  FreezeWindowSettings();
  // As the start-up does with a settings file: no value of a replay's
  // settings that the game cannot use (a recorded game's are usable already).
  MendGameFlag();
  g_DebugMuteki = r.muteki;
  g_DebugDisp = 0;
  g_DebugKey = 0;
  g_DebugKeyStat = 0;
  g_intcnt = 0;
  funcRandSetState(r.rand_state);
  // The keys held when the game started: a key still down from the title
  // is not pushed again in the first frame.
  for (int i = 0; i < KEY_EVENT_NUM; ++i) {
    key_eventPress[i] = (r.held_before >> i) & 1u;
    key_eventPress_old[i] = key_eventPress[i];
  }
  g_scene = SCENE_NONE;
  g_scene_req = SCENE_ACT;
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

static uint32_t s_mask;
static void MaskInput(RawInput* in, void*) {
  RawInputFromEvents(s_mask, in);
}

int ReplayFrame(uint32_t mask) {
  s_mask = mask;
  // The replay's own focus losses, never the watching window's.
  SetFocusLoss((mask >> REPLAY_FOCUS_BIT) & 1u);
  SetInputSource(MaskInput, nullptr);
  const int end = SceneFrame(g_SceneHooks);
  SetInputSource(nullptr, nullptr);
  return end;
}

// The line for a difference: another version's replay is not a broken one.
static void Differs(const Replay& r, int frame, const char* what, ReplayCheck* out) {
  out->failed_at = frame;
  out->other_version = r.version != ReplayGameVersion();
  char text[320];
  if (out->other_version)
    snprintf(text, sizeof(text),
             "%s at frame %d: this replay was made by another version of the game (%s, this is "
             "%s)",
             what, frame, r.version.empty() ? "unknown" : r.version.c_str(), ReplayGameVersion());
  else
    snprintf(text, sizeof(text), "%s at frame %d", what, frame);
  out->why = text;
}

bool ReplayCheckFrame(const Replay& r, int frame, size_t* next_check, ReplayCheck* out) {
  if (*next_check >= r.checks.size() || r.checks[*next_check].first != frame) return true;
  const uint64_t d = PlayStateDigest();
  const uint64_t want = r.checks[*next_check].second;
  ++*next_check;
  if (d == want) return true;
  char what[96];
  snprintf(what, sizeof(what), "digest %016" PRIx64 " instead of %016" PRIx64, d, want);
  Differs(r, frame, what, out);
  return false;
}

bool ReplayCheckEnd(const Replay& r, ReplayCheck* out) {
  // A recording that was full before the game ended has no result to compare.
  if (r.flags & REPLAY_FLAG_CUT) return true;
  Replay now;
  ReplayFinalResult(&now);
  if (now.final_score == r.final_score && now.final_stats == r.final_stats) return true;
  char what[96];
  snprintf(what, sizeof(what), "final score %d instead of %d", now.final_score, r.final_score);
  Differs(r, static_cast<int>(r.input.size()), what, out);
  return false;
}

int ReplayVerify(const Replay& r, std::string* why) {
  ReplayStart(r);
  SetFrameWait(0);
  SetFramePresent(0);
  ReplayCheck result;
  size_t next = 0;
  bool same = true;
  for (int frame = 0; same && frame < static_cast<int>(r.input.size()); ++frame) {
    ReplayFrame(r.input[frame]);
    same = ReplayCheckFrame(r, frame, &next, &result);
  }
  if (same) same = ReplayCheckEnd(r, &result);
  SetFrameWait(1);
  SetFramePresent(1);
  if (why) *why = result.why;
  return result.failed_at;
}
