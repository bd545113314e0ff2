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
#include "platform/function.h"
#include "platform/maths.h"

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
