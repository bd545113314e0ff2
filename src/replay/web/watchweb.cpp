// The page's replays: a recorded game watched in the running game in place
// of the player's keys, its digests checked frame by frame, then the title
// again with the player's own settings.
#include <emscripten.h>

#include <cstring>

#include "frame/focus.h"
#include "frame/setscene.h"
#include "frame/web/loop.h"
#include "replay/record.h"
#include "replay/replayplay.h"

namespace {

// What the page sees of a replay being watched.
enum WatchState {
  WATCH_NONE = 0,
  WATCH_PLAYING,
  WATCH_MATCHED,        // every digest matched
  WATCH_DIFFERS,        // a digest differed
  WATCH_OTHER_VERSION,  // a digest differed, and another version made it
  WATCH_STOPPED,
};

Replay s_replay;
int s_frame;
size_t s_next;
int s_state;
int s_failed_at = -1;
int s_player[GAMEFLAG_NUM];

void WatchInput(RawInput* in, void*) {
  const size_t f = static_cast<size_t>(s_frame);
  const uint32_t mask = f < s_replay.input.size() ? s_replay.input[f] : 0;
  SetFocusLoss((mask >> REPLAY_FOCUS_BIT) & 1u);
  RawInputFromEvents(mask, in);
}

// Back to the player: their keys, their settings, their games kept, the title.
void EndWatch(int state) {
  SetInputSource(nullptr, nullptr);
  g_WebAfterFrame = nullptr;
  memcpy(gameflag, s_player, sizeof(s_player));
  ReplayKeepGames("save/replays");
  SetScene(SCENE_TITLE);
  s_state = state;
}

void WatchedFrame() {
  ReplayCheck result;
  bool same = ReplayCheckFrame(s_replay, s_frame, &s_next, &result);
  ++s_frame;
  if (same && s_frame < static_cast<int>(s_replay.input.size())) return;
  if (same) same = ReplayCheckEnd(s_replay, &result);
  s_failed_at = result.failed_at;
  EndWatch(same ? WATCH_MATCHED : result.other_version ? WATCH_OTHER_VERSION : WATCH_DIFFERS);
}

}  // namespace

extern "C" {

// Starts watching the replay at /tmp/watch.rpl (the page puts the bytes
// there). 0, or the reader's error (the page says why).
EMSCRIPTEN_KEEPALIVE int WebWatchReplay() {
  if (s_state == WATCH_PLAYING) EndWatch(WATCH_STOPPED);
  const int err = ReplayRead("/tmp/watch.rpl", &s_replay);
  if (err != REPLAY_OK) return err;
  memcpy(s_player, gameflag, sizeof(s_player));
  ReplayKeepGames(nullptr);  // watching is no game of the player's
  ReplayStart(s_replay);
  KeepWindowSettings(s_player);
  SetInputSource(WatchInput, nullptr);
  g_WebAfterFrame = WatchedFrame;
  s_frame = 0;
  s_next = 0;
  s_failed_at = -1;
  s_state = WATCH_PLAYING;
  return 0;
}

// Stops a replay being watched.
EMSCRIPTEN_KEEPALIVE void WebWatchStop() {
  if (s_state == WATCH_PLAYING) EndWatch(WATCH_STOPPED);
}

// WatchState of the replay watched last.
EMSCRIPTEN_KEEPALIVE int WebWatchStatus() {
  return s_state;
}

// The frame being watched, of how many, and the first that differed (-1).
EMSCRIPTEN_KEEPALIVE int WebWatchFrame() {
  return s_frame;
}
EMSCRIPTEN_KEEPALIVE int WebWatchFrames() {
  return static_cast<int>(s_replay.input.size());
}
EMSCRIPTEN_KEEPALIVE int WebWatchFailedAt() {
  return s_failed_at;
}

// The line of a reader's error.
EMSCRIPTEN_KEEPALIVE const char* WebReplayErrorText(int error) {
  return ReplayErrorText(error);
}

}  // extern "C"
