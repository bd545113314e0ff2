// The benchmark page's addition to the game: a recorded game played in
// place of the keys, with its digests checked as the frames go by.
#include <emscripten.h>

#include "frame/focus.h"
#include "frame/web/loop.h"
#include "headless/replay.h"
#include "replay/record.h"

namespace {

Replay s_replay;
int s_frame = -1;  // the frame being played; -1 when none
size_t s_check;
int s_failed = -1;  // the first frame whose digest differed

void ReplayInput(RawInput* in, void*) {
  const size_t f = static_cast<size_t>(s_frame);
  const uint32_t mask = f < s_replay.input.size() ? s_replay.input[f] : 0;
  // The recorded game's own focus losses, as the replay tool plays them.
  SetFocusLoss((mask >> REPLAY_FOCUS_BIT) & 1u);
  RawInputFromEvents(mask, in);
}

// After a frame of the replay: its digest, when one was recorded for it.
void ReplayChecked() {
  if (s_check < s_replay.checks.size() && s_replay.checks[s_check].first == s_frame) {
    if (PlayStateDigest() != s_replay.checks[s_check].second && s_failed < 0) s_failed = s_frame;
    ++s_check;
  }
  ++s_frame;
}

}  // namespace

extern "C" {

// Plays a recorded game from its start conditions; -1 when the file does
// not read. *frames gets its length.
EMSCRIPTEN_KEEPALIVE int WebPlayReplay(const char* path, int* frames) {
  if (ReplayLoad(&s_replay, path) != 0) return -1;
  // A recorded game played is no game of the player's: kept, it would take
  // the window's settings again as its play scene starts, and its digests
  // would no longer be the recording's.
  ReplayKeepGames(nullptr);
  ReplayStart(s_replay);
  SetInputSource(ReplayInput, nullptr);
  s_frame = 0;
  s_check = 0;
  s_failed = -1;
  g_WebAfterFrame = ReplayChecked;
  ResetWebFrameStats();
  *frames = static_cast<int>(s_replay.input.size());
  return 0;
}

// The replay's frame now, and the first frame whose digest differed (-1).
EMSCRIPTEN_KEEPALIVE int WebReplayStatus(int* frame, int* failed_at) {
  *frame = s_frame;
  *failed_at = s_failed;
  return 0;
}

}  // extern "C"
