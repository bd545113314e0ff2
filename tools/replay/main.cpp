// tessaroon-replay: records games with the automatic pilot, checks recorded
// games against the current build, and plays one back in a real window.
//
//   tessaroon-replay record OUT --difficulty N --frames N [--muteki] [--rand HEX]
//                           [--no-mandara] [--until red|counter-kill] [--note TEXT]
//   tessaroon-replay verify FILE...
//   tessaroon-replay play FILE [-r]      (run from a directory with image/ and sound/)
//   tessaroon-replay pictures FILE       a hash of the pictures drawn, every 300 frames
//   tessaroon-replay time FILE [--paced] [--frames N]
//                                        median time of a frame's update and drawing
//                                        (paced: at the game's 16 ms step, as it is played)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "act/object.h"
#include "frame/scene.h"
#include "headless/autopilot.h"
#include "headless/replay.h"
#include "headless/runner.h"

static int Usage() {
  fprintf(stderr,
          "usage: tessaroon-replay record OUT --difficulty N --frames N [--muteki] [--rand HEX] "
          "[--no-mandara] [--until red|counter-kill] [--note TEXT]\n"
          "       tessaroon-replay verify FILE...\n"
          "       tessaroon-replay play FILE [-r]\n"
          "       tessaroon-replay pictures FILE\n"
          "       tessaroon-replay time FILE [--paced] [--frames N]\n");
  return 2;
}

// What a recording waits for before it ends (a few seconds after it).
struct RecordGoal {
  AutoPilot pilot;
  int until = 0;  // 0 the frame count, 1 red mode, 2 a boss felled by the counter-shot
  int reached_at = -1;
  int boss_alive[ENEMY_MAX] = {};
};

static uint32_t GoalPilot(int frame, void* user) {
  return AutoPilotReplay(frame, &static_cast<RecordGoal*>(user)->pilot);
}

static int GoalReached(int frame, void* user) {
  RecordGoal* g = static_cast<RecordGoal*>(user);
  if (g->reached_at < 0) {
    if (g->until == 1 && stage_info[SI_RED_MODE]) g->reached_at = frame;
    if (g->until == 2) {
      bool score_items = false;
      for (int i = 0; i < ITEM_MAX; ++i)
        if (item[i].life > 0 && item[i].type == ITEM_SCORE && item[i].age == 0) score_items = true;
      for (int i = 0; i < ENEMY_MAX; ++i) {
        bool alive = enemy[i].life > 0 && enemy[i].type >= ENEMY_BOSS1;
        if (g->boss_alive[i] && !alive && score_items) g->reached_at = frame;
        g->boss_alive[i] = alive;
      }
    }
  }
  return g->reached_at >= 0 && frame >= g->reached_at + 180;
}

static int Record(int argc, char** argv) {
  if (argc < 3) return Usage();
  Replay r;
  RecordGoal goal;
  AutoPilot& pilot = goal.pilot;
  int frames = 3600;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--difficulty" && more)
      r.difficulty = atoi(argv[++i]);
    else if (a == "--frames" && more)
      frames = atoi(argv[++i]);
    else if (a == "--rand" && more)
      r.rand_state = static_cast<uint32_t>(strtoul(argv[++i], nullptr, 16));
    else if (a == "--note" && more)
      r.note = argv[++i];
    else if (a == "--muteki")
      r.muteki = 1;
    else if (a == "--no-mandara")
      pilot.use_mandara = 0;
    else if (a == "--until" && more) {
      std::string what = argv[++i];
      if (what == "red")
        goal.until = 1;
      else if (what == "counter-kill")
        goal.until = 2;
      else
        return Usage();
    } else
      return Usage();
  }
  if (HeadlessOpen(1, 32) != 0) return 1;
  ReplayRecord(&r, frames, GoalPilot, &goal, goal.until ? GoalReached : nullptr);
  if (goal.until && goal.reached_at < 0) {
    fprintf(stderr, "the goal was not reached in %d frames\n", frames);
    HeadlessClose(0);
    return 1;
  }
  HeadlessClose(0);
  if (ReplaySave(r, argv[2]) != 0) {
    fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  printf("%s: %zu frames, score %d\n", argv[2], r.input.size(), r.final_score);
  return 0;
}

static int Verify(int argc, char** argv) {
  int failed = 0;
  for (int i = 2; i < argc; ++i) {
    Replay r;
    const int err = ReplayRead(argv[i], &r);
    if (err != REPLAY_OK) {
      printf("%s %s\n", argv[i], ReplayErrorText(err));
      ++failed;
      continue;
    }
    if (HeadlessOpen(1, 32) != 0) return 1;
    std::string why;
    int at = ReplayVerify(r, &why);
    HeadlessClose(0);
    if (at >= 0) {
      printf("%s: %s\n", argv[i], why.c_str());
      ++failed;
    } else {
      printf("%s: ok (%zu frames)\n", argv[i], r.input.size());
    }
  }
  return failed ? 1 : 0;
}

// Reads a recorded game, saying so on stderr when it cannot.
static bool LoadOrSay(Replay* r, const char* path) {
  const int err = ReplayRead(path, r);
  if (err == REPLAY_OK) return true;
  fprintf(stderr, "%s %s\n", path, ReplayErrorText(err));
  return false;
}

// Plays the recorded input back at the game's own pace in a window.
static void PlayInput(int, RawInput* in, void* user) {
  RawInputFromEvents(*static_cast<uint32_t*>(user), in);
}

static int Play(int argc, char** argv) {
  if (argc < 3) return Usage();
  int scale = (argc > 3 && strcmp(argv[3], "-r") == 0) ? 2 : 1;
  Replay r;
  if (!LoadOrSay(&r, argv[2])) return 1;
  if (HeadlessOpen(scale, 32) != 0) return 1;
  SetHeadlessPresent(1);
  ReplayStart(r);
  uint32_t mask = 0;
  for (size_t f = 0; f < r.input.size(); ++f) {
    Uint32 start = SDL_GetTicks();
    mask = r.input[f];
    HeadlessRun run = {-1, 1, PlayInput, nullptr, &mask};
    if (RunHeadless(run) == 0) break;
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
        quit = true;
    if (quit) break;
    Uint32 spent = SDL_GetTicks() - start;
    if (spent < 16) SDL_Delay(16 - spent);
  }
  HeadlessClose(0);
  return 0;
}

// Times every frame of a replay (input, update, drawing; no wait and no
// presentation) and prints the median in microseconds.
struct Timing {
  const Replay* r;
  bool paced;
  std::vector<double> us;
  std::chrono::steady_clock::time_point last;
};

static void TimedInput(int frame, RawInput* in, void* user) {
  Timing* t = static_cast<Timing*>(user);
  t->last = std::chrono::steady_clock::now();
  RawInputFromEvents(t->r->input[static_cast<size_t>(frame)], in);
}

static void TimedFrame(int, void* user) {
  Timing* t = static_cast<Timing*>(user);
  t->us.push_back(
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t->last)
          .count());
  if (t->paced) std::this_thread::sleep_until(t->last + std::chrono::milliseconds(16));
}

static int Time(int argc, char** argv) {
  if (argc < 3) return Usage();
  Replay r;
  if (!LoadOrSay(&r, argv[2])) return 1;
  if (HeadlessOpen(1, 32) != 0) return 1;
  ReplayStart(r);
  Timing t{&r, false, {}, {}};
  int frames = static_cast<int>(r.input.size());
  for (int i = 3; i < argc; ++i) {
    if (strcmp(argv[i], "--paced") == 0)
      t.paced = true;
    else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
      frames = std::min(frames, atoi(argv[++i]));
    else
      return Usage();
  }
  HeadlessRun run = {-1, frames, TimedInput, TimedFrame, &t};
  RunHeadless(run);
  HeadlessClose(0);
  if (t.us.empty()) return 1;
  std::sort(t.us.begin(), t.us.end());
  printf("frames %zu median_us %.1f\n", t.us.size(), t.us[t.us.size() / 2]);
  return 0;
}

// The pictures of a replay: every finished 640 x 360 frame of 32-bit pixels
// folded into one hash (colours only), printed every 300 frames with the
// play state. Two
// builds that draw alike, such as the desktop's and the web edition's,
// print the same lines.
struct Pictures {
  const Replay* r;
  uint64_t hash;
};

static void PictureInput(int frame, RawInput* in, void* user) {
  RawInputFromEvents(static_cast<Pictures*>(user)->r->input[static_cast<size_t>(frame)], in);
}

static void PictureFrame(int frame, void* user) {
  Pictures* p = static_cast<Pictures*>(user);
  SDL_Surface* s = g_screen;
  uint64_t h = p->hash ^ 0xcbf29ce484222325ull;
  const Uint32 colour = s->format->Rmask | s->format->Gmask | s->format->Bmask;
  SDL_LockSurface(s);
  for (int y = 0; y < 360; ++y) {
    const Uint32* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < 640; ++x) h = (h ^ (row[x] & colour)) * 0x100000001b3ull;
  }
  SDL_UnlockSurface(s);
  p->hash = h;
  if ((frame + 1) % 300 == 0)
    printf("frame %d pictures %016llx state %016llx\n", frame + 1,
           static_cast<unsigned long long>(h), static_cast<unsigned long long>(PlayStateDigest()));
}

static int PicturesOf(int argc, char** argv) {
  if (argc < 3) return Usage();
  Replay r;
  if (!LoadOrSay(&r, argv[2])) return 1;
  if (HeadlessOpen(1, 32) != 0) return 1;
  ReplayStart(r);
  Pictures p{&r, 0};
  HeadlessRun run = {-1, static_cast<int>(r.input.size()), PictureInput, PictureFrame, &p};
  RunHeadless(run);
  HeadlessClose(0);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // Recording and checking need no window and no sound card.
  if (strcmp(argv[1], "play") != 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  if (strcmp(argv[1], "record") == 0) return Record(argc, argv);
  if (strcmp(argv[1], "verify") == 0) return Verify(argc, argv);
  if (strcmp(argv[1], "play") == 0) return Play(argc, argv);
  if (strcmp(argv[1], "time") == 0) return Time(argc, argv);
  if (strcmp(argv[1], "pictures") == 0) return PicturesOf(argc, argv);
  return Usage();
}
