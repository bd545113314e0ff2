// Watching and checking recorded games with the game's own loop.
#include "replay/watch.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/options.h"
#include "frame/scene.h"
#include "platform/drawlist.h"
#include "platform/font.h"
#include "platform/function.h"
#include "platform/input.h"
#include "replay/replayplay.h"

// Plays recorded games back through the scene loop and compares them with their stored digests, in
// the window or headless. StartReplayMode has to run first: a verify run is finished there and
// gives an exit code, while a replay to show is left in s_watch and -1 lets start-up go on.
// WatchReplay then feeds that stored input to the loop frame by frame, reading the keyboard
// separately for its own controls.
static Replay s_watch;
static const char* s_watch_path;

int StartReplayMode(int argc, char* argv[], int (*open_headless)()) {
  const CommandLine run = ParseCommandLine(argc, argv);
  if (run.mode != RUN_REPLAY && run.mode != RUN_VERIFY) return -1;
  if (run.file_count == 0) {
    ReadCommandLine(argc, argv, stderr);  // says what is missing
    return 2;
  }
  if (run.mode == RUN_VERIFY) {
    if (open_headless() != 0) {
      fprintf(stderr, "tessaroon: cannot start the game headless: %s\n", SDL_GetError());
      return 1;
    }
    const int rc = VerifyReplays(argv + run.first_file, run.file_count);
    SDL_Quit();
    return rc;
  }
  const char* path = argv[run.first_file];
  const int err = ReplayRead(path, &s_watch);
  if (err != REPLAY_OK) {
    fprintf(stderr, "tessaroon: %s %s\n", path, ReplayErrorText(err));
    return 1;
  }
  // Set only after a successful read, so a non-null path also means s_watch is filled. It points
  // into argv, which has to outlive the watching.
  s_watch_path = path;
  return -1;
}

int ReplayToWatch() {
  return s_watch_path != nullptr;
}

// The watcher's own keys, read from the keyboard while the replay's input
// drives the game.
struct WatchKeys {
  int fast, pause, stop;
};
static WatchKeys ReadWatchKeys() {
  int n = 0;
  const Uint8* k = HeldKeys(&n);
  // A request to quit counts as Escape, so it ends a paused replay and the verdict as well.
  WatchKeys w = {0, k[SDLK_v] != 0, k[SDLK_ESCAPE] != 0 || g_QuitRequest != 0};
  for (int i = 0; i < n; ++i)
    if (k[i] && i != SDLK_v && i != SDLK_ESCAPE) w.fast = 1;
  return w;
}

// The line at the end, over the last picture, for two seconds.
static void ShowVerdict(const char* line1, const char* line2) {
  for (int i = 0; i < 120 && !ReadWatchKeys().stop; ++i) {
    BeginBandedDraw();
    DarwFont(line1, 320, 160, 1);
    if (line2) DarwFont(line2, 320, 184, 1);
    EndBandedDraw();
    halt();
    SDL_Delay(16);
    PumpHeldKeys();
  }
}

int WatchReplay() {
  int player_settings[GAMEFLAG_NUM];
  // Copied before ReplayStart puts the replay's start conditions in place; the copy is written
  // back at the end on every outcome.
  memcpy(player_settings, gameflag, sizeof(player_settings));
  const Replay& r = s_watch;
  ReplayStart(r);
  KeepWindowSettings(player_settings);
  ReplayCheck result;
  size_t next = 0;
  bool same = true, stopped = false, was_pause = false, paused = false;
  int frame = 0;
  const int frames = static_cast<int>(r.input.size());
  while (same && frame < frames) {
    const WatchKeys keys = ReadWatchKeys();
    if (keys.stop) {
      stopped = true;
      break;
    }
    // Only the press toggles: V held over many passes changes the pause once.
    if (keys.pause && !was_pause) paused = !paused;
    was_pause = keys.pause;
    if (paused) {
      SDL_Delay(16);
      PumpHeldKeys();
      continue;
    }
    // Fast: three frames unseen, the fourth shown at the game's pace.
    const int steps = keys.fast ? 4 : 1;
    // With 10 frames and fast play from frame 8, frame 8 runs unseen and frame 9 is shown because
    // it is the last. A differing frame still advances the counter, so the verdict takes its
    // number from failed_at.
    for (int s = 0; s < steps && same && frame < frames; ++s, ++frame) {
      const bool shown = s == steps - 1 || frame == frames - 1;
      SetFrameWait(shown);
      SetFramePresent(shown);
      ReplayFrame(r.input[frame]);
      same = ReplayCheckFrame(r, frame, &next, &result);
    }
  }
  // A difference on an unseen frame leaves the loop with waiting and presenting off; both must be
  // on again before the verdict is drawn.
  SetFrameWait(1);
  SetFramePresent(1);
  // The result is compared only after a full run without a difference, so an earlier reason is
  // kept. A replay with no frames comes straight here.
  if (same && !stopped) same = ReplayCheckEnd(r, &result);
  if (stopped) {
    printf("%s: stopped at frame %d of %d\n", s_watch_path, frame, frames);
  } else if (same) {
    printf("%s: every digest matched (%d frames)\n", s_watch_path, frames);
    ShowVerdict("REPLAY OVER", "EVERY CHECK MATCHED");
  } else {
    printf("%s: %s\n", s_watch_path, result.why.c_str());
    char line[64];
    snprintf(line, sizeof(line), "DIFFERS FROM FRAME %d", result.failed_at);
    ShowVerdict(line, result.other_version ? "MADE BY ANOTHER VERSION" : nullptr);
  }
  memcpy(gameflag, player_settings, sizeof(player_settings));
  return same || stopped ? 0 : 1;
}

int VerifyReplays(char* const* paths, int count) {
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    Replay r;
    const int err = ReplayRead(paths[i], &r);
    if (err != REPLAY_OK) {
      printf("%s %s\n", paths[i], ReplayErrorText(err));
      ++failed;
      continue;
    }
    std::string why;
    // Frame 0 can be the one that differs, so only a negative value means a match.
    if (ReplayVerify(r, &why) >= 0) {
      printf("%s: %s\n", paths[i], why.c_str());
      ++failed;
    } else {
      printf("%s: every digest matched (%zu frames)\n", paths[i], r.input.size());
    }
  }
  // One unreadable and one differing file out of three make failed 2, yet the exit code is 1.
  return failed ? 1 : 0;
}
