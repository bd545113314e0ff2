// Whole-game costs: the worst play frame (every pool full), a boss-fight
// frame, headless throughput over a recorded game and the start-up time to
// the first presented frame.
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "act/act.h"
#include "act/collision.h"
#include "act/effect.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/item.h"
#include "act/object.h"
#include "act/player.h"
#include "act/playstate.h"
#include "act/plyshot.h"
#include "bench_common.h"
#include "frame/scene.h"
#include "headless/autopilot.h"
#include "headless/replay.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"

extern char** environ;

namespace {

const double kBudget = 0.016;  // one frame at 16 ms

void OpenOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  bench::OpenGame();
}

// Input: the key events of a mask, fed in place of the devices.
uint32_t g_mask = 0;
void MaskInput(RawInput* out, void*) {
  RawInputFromEvents(g_mask, out);
}

// One play frame as the scene loop runs it for the play scene, by the wall
// clock; the logic and drawing parts are summed up separately.
double g_logic = 0, g_draw = 0;
double TimedPlayFrame() {
  const double t0 = bench::NowSeconds();
  KeyInput();
  act_main();
  const double t1 = bench::NowSeconds();
  act_draw();
  const double t2 = bench::NowSeconds();
  g_logic += t1 - t0;
  g_draw += t2 - t1;
  return t2 - t0;
}

// The average logic and drawing parts of the frames timed so far, in ms.
void SplitCounters(benchmark::State& state) {
  const double n = static_cast<double>(state.iterations());
  if (n <= 0) return;
  state.counters["logic_ms"] = g_logic * 1e3 / n;
  state.counters["draw_ms"] = g_draw * 1e3 / n;
  g_logic = g_draw = 0;
}

// ---- Worst case: every pool full ------------------------------------------

// The whole play state and the generator, taken once and put back before
// every timed frame.
struct PlaySnapshot {
  std::vector<unsigned char> state;
  uint32_t rand = 0;
};
PlaySnapshot g_full;

void Take(PlaySnapshot* s) {
  s->state.resize(play_state_size());
  save_play_state(s->state.data());
  s->rand = funcRandGetState();
}

void Restore(const PlaySnapshot& s) {
  load_play_state(s.state.data());
  funcRandSetState(s.rand);
}

template <int N>
int Live(const CharctarBuffer (&pool)[N]) {
  int n = 0;
  for (const CharctarBuffer& c : pool) n += c.life > 0;
  return n;
}

// A main-state frame of NORMAL with the player firing and every pool filled
// with objects spread over the field.
void FillPools() {
  ReplayStart(Replay{});
  g_scene = SCENE_ACT;
  g_scene_req = SCENE_ACT;
  act_init();
  scene = ACT_MAIN;
  g_Rank_Red = 60;
  uint32_t seed = 4242;
  auto rnd = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  static const int kEffects[] = {EFF_SPARK,   EFF_EXPLODE_S, EFF_EXPLODE_L,  EFF_BURST_A,
                                 EFF_BURST_B, EFF_SMOKE,     EFF_BOSS_SMOKE, EFF_RED_SPARK,
                                 EFF_SHARD,   EFF_ENE_FLASH};
  for (int i = 0; i < EFFECT_MAX; ++i) {
    const int x = rnd(64000), y = rnd(36000);
    create_effect(kEffects[i % 10], x, y, rnd(1024), 100);
  }
  for (int i = 0; i < ENEMY_MAX; ++i) {
    const int x = 24000 + rnd(38000), y = 3000 + rnd(30000);
    create_enemy(1 + i % 3, x, y, 768, 50, 0, i % 8);
  }
  for (int i = 0; i < ENESHOT_MAX; ++i) {
    const int x = rnd(64000), y = rnd(36000);
    create_eneshot(1, x, y, rnd(1024), 100 + rnd(200));
  }
  for (int i = 0; i < PLYSHOT_MAX; ++i) {
    const int x = 14000 + rnd(48000), y = 2000 + rnd(32000);
    create_plyshot(SHOT_NORMAL, x, y, 256, 2000);
  }
  for (int i = 0; i < ITEM_MAX; ++i) {
    const int x = rnd(64000), y = rnd(36000);
    create_item(i % 2 ? ITEM_SCORE : ITEM_RED, x, y, rnd(1024), 100);
  }
  Take(&g_full);
}

void BM_WorstFrame(benchmark::State& state) {
  OpenOnce();
  FillPools();
  g_mask = 1u << KEV_OK;  // the shot button held
  SetInputSource(MaskInput, nullptr);
  g_logic = g_draw = 0;
  for (auto _ : state) {
    Restore(g_full);
    state.SetIterationTime(TimedPlayFrame());
  }
  SetInputSource(nullptr, nullptr);
  Restore(g_full);
  SplitCounters(state);
  state.counters["enemy"] = Live(enemy);
  state.counters["eneshot"] = Live(eneshot);
  state.counters["plyshot"] = Live(plyshot);
  state.counters["effect"] = Live(effect);
  state.counters["item"] = Live(item);
}
BENCHMARK(BM_WorstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- A boss fight ----------------------------------------------------------

bool BossAlive() {
  for (const CharctarBuffer& e : enemy)
    if (e.life > 0 && e.type >= ENEMY_BOSS1 && e.type <= ENEMY_BOSS5 && e.delay <= 0) return true;
  return false;
}

AutoPilot g_pilot;

void PilotFrame(int, RawInput* in, void*) {
  RawInputFromEvents(AutoPilotKeys(&g_pilot), in);
}

// Plays a NORMAL game with the automatic pilot (invulnerable, so that it gets
// there) until the first boss has been fighting for a second.
bool PlayToBoss() {
  Replay r;
  r.muteki = 1;
  ReplayStart(r);
  g_pilot = AutoPilot{};
  int boss_frames = 0;
  for (int frame = 0; frame < 60000; ++frame) {
    HeadlessRun run = {-1, 1, PilotFrame, nullptr, nullptr};
    RunHeadless(run);
    boss_frames = BossAlive() ? boss_frames + 1 : 0;
    if (boss_frames >= 60) return true;
  }
  return false;
}

void BM_BossFrame(benchmark::State& state) {
  OpenOnce();
  if (!PlayToBoss()) {
    state.SkipWithError("no boss reached");
    return;
  }
  SetInputSource(MaskInput, nullptr);
  int restarts = 0;
  g_logic = g_draw = 0;
  for (auto _ : state) {
    if (!BossAlive() || g_scene != SCENE_ACT || g_scene_req != SCENE_ACT) {
      SetInputSource(nullptr, nullptr);
      PlayToBoss();
      SetInputSource(MaskInput, nullptr);
      ++restarts;
    }
    g_mask = AutoPilotKeys(&g_pilot);
    state.SetIterationTime(TimedPlayFrame());
  }
  SetInputSource(nullptr, nullptr);
  SplitCounters(state);
  state.counters["eneshot"] = Live(eneshot);
  state.counters["restarts"] = restarts;
}
BENCHMARK(BM_BossFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

// ---- Throughput over a recorded game ---------------------------------------

Replay g_game;

void BM_HeadlessGame(benchmark::State& state) {
  OpenOnce();
  if (g_game.input.empty()) {
    g_game = Replay{};
    g_game.difficulty = 1;
    AutoPilot pilot;
    ReplayRecord(&g_game, 20000, AutoPilotReplay, &pilot);
  }
  int bad = 0;
  for (auto _ : state) bad += ReplayVerify(g_game, nullptr) != -1;
  if (bad) state.SkipWithError("the replay did not repeat the recorded game");
  state.counters["frames"] = static_cast<double>(g_game.input.size());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(g_game.input.size()),
                                             benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- Start-up ---------------------------------------------------------------

// The child: a fresh process that starts the game as SDL_main does (window on
// the dummy driver, settings, sprite sheets, music and effects), runs the
// first frame of the logo scene, and reports the clock once it is presented.
int g_report_fd = -1;
void ReportPresented(int, void*) {
  char text[64];
  int n = snprintf(text, sizeof(text), "%.9f\n", bench::NowSeconds());
  if (write(g_report_fd, text, static_cast<size_t>(n)) < 0) _exit(3);
}

int StartupChild(int fd) {
  g_report_fd = fd;
  bench::OpenGame();
  HeadlessRun run = {SCENE_LOGO, 1, nullptr, ReportPresented, nullptr};
  RunHeadless(run);
  _exit(0);
}

char g_self[4096];

void BM_Startup(benchmark::State& state) {
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    char fdarg[16];
    snprintf(fdarg, sizeof(fdarg), "%d", fds[1]);
    char* args[] = {g_self, const_cast<char*>("--startup-child"), fdarg, nullptr};
    pid_t pid;
    const double t0 = bench::NowSeconds();
    if (posix_spawn(&pid, g_self, nullptr, nullptr, args, environ) != 0) {
      state.SkipWithError("spawn");
      return;
    }
    close(fds[1]);
    char text[64];
    const ssize_t got = bench::ReadChildReport(fds[0], pid, text, sizeof(text));
    const double t1 = atof(text);
    if (got <= 0 || t1 <= t0) {
      state.SkipWithError("the child reported no frame");
      return;
    }
    state.SetIterationTime(t1 - t0);
  }
}
BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- Processor time over paced play ----------------------------------------

// The child: a fresh process allowed to run on `cpus` processors that plays
// the first frames of a recorded game at the game's own pace (the 16 ms
// frame wait on, headless), and reports the processor time of the whole
// process (every thread) and the wall time the frames took.
const int kPacedFrames = 1000;

int PacedChild(int cpus, int fd) {
#if defined(__linux__)
  cpu_set_t allowed, use;
  CPU_ZERO(&use);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
    for (int c = 0, n = 0; c < CPU_SETSIZE && n < cpus; ++c)
      if (CPU_ISSET(c, &allowed)) {
        CPU_SET(c, &use);
        ++n;
      }
    if (CPU_COUNT(&use) < cpus || sched_setaffinity(0, sizeof(use), &use) != 0) _exit(4);
  }
#endif
  bench::OpenGame();
  Replay r;
  if (ReplayLoad(&r, TESSAROON_SOURCE_DIR "/tests/replays/hard.rpl") != 0) _exit(5);
  ReplayStart(r);
  const int frames = static_cast<int>(r.input.size()) < kPacedFrames
                         ? static_cast<int>(r.input.size())
                         : kPacedFrames;
  SetInputSource(MaskInput, nullptr);
  SetFramePresent(0);
  SetFrameWait(1);
  rusage u0, u1;
  getrusage(RUSAGE_SELF, &u0);
  const double t0 = bench::NowSeconds();
  for (int frame = 0; frame < frames; ++frame) {
    g_mask = r.input[static_cast<size_t>(frame)];
    SceneFrame(g_SceneHooks);
  }
  const double t1 = bench::NowSeconds();
  getrusage(RUSAGE_SELF, &u1);
  auto cpu = [](const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  };
  char text[96];
  int n = snprintf(text, sizeof(text), "%.6f %.6f\n", cpu(u1) - cpu(u0), t1 - t0);
  if (write(fd, text, static_cast<size_t>(n)) < 0) _exit(3);
  _exit(0);
}

// Spawns this program with the arguments, reads what it reports; false on failure.
bool RunChild(const char* what, int arg, double* a, double* b) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  char argtext[16], fdarg[16];
  snprintf(argtext, sizeof(argtext), "%d", arg);
  snprintf(fdarg, sizeof(fdarg), "%d", fds[1]);
  char* args[] = {g_self, const_cast<char*>(what), argtext, fdarg, nullptr};
  pid_t pid;
  if (posix_spawn(&pid, g_self, nullptr, nullptr, args, environ) != 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  close(fds[1]);
  char text[96];
  const ssize_t got = bench::ReadChildReport(fds[0], pid, text, sizeof(text));
  return got > 0 && sscanf(text, "%lf %lf", a, b) == 2;
}

// Processor milliseconds per second of paced play, the process allowed one
// or two processors: what the game costs the machine while it is played.
void BM_PacedCpu(benchmark::State& state) {
  const int cpus = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double cpu = 0, wall = 0;
    if (!RunChild("--paced-child", cpus, &cpu, &wall) || wall <= 0) {
      state.SkipWithError("the paced child reported nothing");
      return;
    }
    // Kept as the iteration's time: milliseconds per second, as seconds / 1000.
    state.SetIterationTime(cpu / wall);
    state.counters["wall_s"] = wall;
  }
}
BENCHMARK(BM_PacedCpu)->Arg(2)->Arg(1)->UseManualTime()->Iterations(1)->Repetitions(3);

// ---- Pictures of a whole run, for telling two builds apart ----------------

uint64_t g_screen_hash = 0;

// Folds the 640 x 360 picture just presented into the running hash.
void HashScreen(int, void*) {
  SDL_Surface* s = g_screen;
  SDL_LockSurface(s);
  uint64_t h = g_screen_hash ^ 0xcbf29ce484222325ull;
  for (int y = 0; y < 360; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < 640 * s->format->BytesPerPixel; ++x) h = (h ^ row[x]) * 0x100000001b3ull;
  }
  SDL_UnlockSurface(s);
  g_screen_hash = h;
}

// The logo and then the title with no keys, then a long invulnerable NORMAL game with
// the automatic pilot (bosses, red mode and its melt included): a hash of
// every presented picture every 500 frames and the play state at the end.
// Two builds that draw and play alike print the same lines.
int FrameHashes(int play_frames) {
  bench::OpenGame();
  HeadlessRun front = {SCENE_LOGO, 1800, nullptr, HashScreen, nullptr};
  RunHeadless(front);
  printf("front %016llx scene %d\n", static_cast<unsigned long long>(g_screen_hash), g_scene);
  Replay r;
  r.muteki = 1;
  ReplayStart(r);
  g_pilot = AutoPilot{};
  for (int frame = 0; frame < play_frames; ++frame) {
    HeadlessRun run = {-1, 1, PilotFrame, HashScreen, nullptr};
    RunHeadless(run);
    if ((frame + 1) % 500 == 0)
      printf("frame %d %016llx state %016llx red %d\n", frame + 1,
             static_cast<unsigned long long>(g_screen_hash),
             static_cast<unsigned long long>(PlayStateDigest()), stage_info[SI_RED_MODE]);
  }
  HeadlessClose(0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench::HeadlessEnv();
  if (argc == 3 && strcmp(argv[1], "--startup-child") == 0) return StartupChild(atoi(argv[2]));
  if (argc == 3 && strcmp(argv[1], "--frame-hashes") == 0) return FrameHashes(atoi(argv[2]));
  if (argc == 4 && strcmp(argv[1], "--paced-child") == 0)
    return PacedChild(atoi(argv[2]), atoi(argv[3]));
  ssize_t n = readlink("/proc/self/exe", g_self, sizeof(g_self) - 1);
  if (n <= 0) return 2;
  g_self[n] = 0;
  bench::KeepingReporter rep;
  bench::RunAll(argc, argv, &rep);
  bench::PrintFigure("worst_frame_ms", rep.GetManual("BM_WorstFrame") * 1e3);
  bench::PrintFigure("boss_frame_ms", rep.GetManual("BM_BossFrame") * 1e3);
  bench::PrintRatio("worst_frame_vs_budget", rep.GetManual("BM_WorstFrame"), kBudget);
  bench::PrintRatio("boss_frame_vs_budget", rep.GetManual("BM_BossFrame"), kBudget);
  bench::PrintFigure("headless_paced_cpu_ms_per_s", rep.GetManual("BM_PacedCpu/2") * 1e3);
  bench::PrintFigure("headless_paced_cpu_ms_per_s_one_cpu", rep.GetManual("BM_PacedCpu/1") * 1e3);
  const double startup = rep.GetManual("BM_Startup");
  bench::PrintFigure("startup_ms", startup < 0 ? -1 : startup * 1e3);
  const double game = rep.GetManual("BM_HeadlessGame");
  bench::PrintFigure("headless_fps",
                     game <= 0 ? -1 : static_cast<double>(g_game.input.size()) / game);
  return 0;
}
