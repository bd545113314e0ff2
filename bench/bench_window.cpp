// What the window costs a player's machine: the real game in a window on a
// virtual X screen (Xvfb, no graphics card), at the game's own pace, playing
// a recorded game with flying and firing. Frames per second delivered and the
// processor time of the game's process (every thread) per second, with the X
// server's own beside it; paused and minimised; and the start from exec to
// the first presented frame against a bare SDL program opening the same
// window, the two runs taking turns.
//
// Skipped (n/a) when Xvfb or openbox is not installed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "act/act.h"
#include "bench_common.h"
#include "frame/display.h"
#include "frame/init.h"
#include "frame/scene.h"
#include "headless/replay.h"
#include "platform/function.h"
#include "platform/present.h"
#include "save/gameflag.h"

extern char** environ;

namespace {

char g_self[4096];

// ---- The X server --------------------------------------------------------

struct XServer {
  pid_t xvfb = -1, wm = -1;
  char display[32] = "";
};

bool Found(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return system(cmd.c_str()) == 0;
}

pid_t Spawn(char* const args[], char* const env[]) {
  pid_t pid;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args, env);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

void Stop(pid_t* pid) {
  if (*pid <= 0) return;
  kill(*pid, SIGTERM);
  int status;
  waitpid(*pid, &status, 0);
  *pid = -1;
}

void StopServer(XServer* x) {
  Stop(&x->wm);
  Stop(&x->xvfb);
}

// Starts Xvfb with a screen of w x h (and openbox on it when asked); the
// display name in x->display. False when either does not come up.
bool StartServer(int w, int h, bool wm, XServer* x) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  char fdarg[16], screen[32];
  snprintf(fdarg, sizeof(fdarg), "%d", fds[1]);
  snprintf(screen, sizeof(screen), "%dx%dx24", w, h);
  char* args[] = {const_cast<char*>("Xvfb"),      const_cast<char*>("-displayfd"), fdarg,
                  const_cast<char*>("-screen"),   const_cast<char*>("0"),          screen,
                  const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),        nullptr};
  x->xvfb = Spawn(args, environ);
  close(fds[1]);
  char num[16] = "";
  ssize_t n = x->xvfb > 0 ? read(fds[0], num, sizeof(num) - 1) : -1;
  close(fds[0]);
  if (n <= 0) {
    StopServer(x);
    return false;
  }
  num[n] = '\0';
  num[strcspn(num, "\n")] = '\0';
  snprintf(x->display, sizeof(x->display), ":%s", num);
  setenv("DISPLAY", x->display, 1);
  if (!wm) return true;
  char ready[64];
  snprintf(ready, sizeof(ready), "/tmp/tessaroon-bench-wm-%d", static_cast<int>(getpid()));
  unlink(ready);
  std::string touch = std::string("touch ") + ready;
  char* wargs[] = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"),
                   const_cast<char*>("--startup"), const_cast<char*>(touch.c_str()), nullptr};
  x->wm = Spawn(wargs, environ);
  for (int i = 0; i < 300 && access(ready, F_OK) != 0; ++i) usleep(20000);
  const bool up = access(ready, F_OK) == 0;
  unlink(ready);
  if (!up) StopServer(x);
  return up;
}

// Processor seconds of a process so far (user + system), from /proc.
double ProcessSeconds(pid_t pid) {
  char path[64];
  snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(pid));
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  char text[1024];
  size_t n = fread(text, 1, sizeof(text) - 1, f);
  fclose(f);
  text[n] = '\0';
  const char* p = strrchr(text, ')');
  unsigned long ut = 0, st = 0;
  if (!p || sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &ut, &st) != 2)
    return -1;
  return static_cast<double>(ut + st) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double SelfSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// ---- The child: the game in the window -----------------------------------

enum WindowState { STATE_PLAY = 0, STATE_PAUSED = 1, STATE_MINIMISED = 2 };

uint32_t g_mask = 0;
void MaskInput(RawInput* out, void*) {
  RawInputFromEvents(g_mask, out);
}

// The children open their window on the virtual X screen whatever session
// the benchmark was started from.
void OnTheXServer() {
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
}

// Brings the game up as SDL_main does, on the display in the environment.
PresentPath OpenWindowedGame(int scale, int fullscreen) {
  const PresentPath path = PresentHints();
  if (StartVideo() != 0) _exit(6);
  if (chdir(TESSAROON_RUN_DIR) != 0) _exit(2);
  main_init_config();
  gameflag[SAVE_WINDOW_SCALE] = scale < 2 ? scale : 2;
  if (OpenScreen(32, fullscreen, scale) != 0) _exit(7);
  StartGameLoading();
  return path;
}

// Plays the recorded game from its start again and again, one frame a call.
struct Player {
  Replay r;
  size_t at = 0;
  void Frame(bool live) {
    if (at >= r.input.size() || g_scene_req != SCENE_ACT) {
      ReplayStart(r);
      at = 0;
    }
    g_mask = live ? r.input[at++] : 0;
    SceneFrame(g_SceneHooks);
  }
};

// Runs the game for `seconds` after a second of warming up in the given
// state, and reports "fps cpu_ms_per_s xvfb_ms_per_s presented path".
int WindowChild(int scale, int fullscreen, int state, double seconds, pid_t xvfb, int fd) {
  OnTheXServer();
  const PresentPath path = OpenWindowedGame(scale, fullscreen);
  Player p;
  if (ReplayLoad(&p.r, TESSAROON_SOURCE_DIR "/tests/replays/clear.rpl") != 0 || p.r.input.empty())
    _exit(5);
  SetInputSource(MaskInput, nullptr);
  SetFrameWait(1);
  SetFramePresent(1);
  for (int i = 0; i < 90; ++i) p.Frame(true);
  if (state == STATE_PAUSED) {
    g_menu = 0;
    scene = ACT_PAUSE;
  }
  if (state == STATE_MINIMISED) SDL_WM_IconifyWindow();
  for (int i = 0; i < 60; ++i) p.Frame(state == STATE_PLAY);
  const double c0 = SelfSeconds(), x0 = ProcessSeconds(xvfb), t0 = bench::NowSeconds();
  const long shown0 = PresentedFrames();
  long frames = 0;
  double t1 = t0;
  while (t1 - t0 < seconds) {
    p.Frame(state == STATE_PLAY);
    ++frames;
    t1 = bench::NowSeconds();
  }
  const double c1 = SelfSeconds(), x1 = ProcessSeconds(xvfb);
  const double wall = t1 - t0;
  char text[160];
  int n = snprintf(text, sizeof(text), "%.3f %.3f %.3f %ld %d\n", frames / wall,
                   (c1 - c0) * 1e3 / wall, x0 < 0 ? -1.0 : (x1 - x0) * 1e3 / wall,
                   PresentedFrames() - shown0, static_cast<int>(path));
  if (write(fd, text, static_cast<size_t>(n)) < 0) _exit(3);
  _exit(0);
}

// Start-up children: the clock when the first frame has been handed over.
void ReportNow(int fd) {
  char text[64];
  int n = snprintf(text, sizeof(text), "%.9f\n", bench::NowSeconds());
  if (write(fd, text, static_cast<size_t>(n)) < 0) _exit(3);
}

int StartupGameChild(int fd) {
  OnTheXServer();
  OpenWindowedGame(1, 0);
  SetFramePresent(1);
  SetFrameWait(1);
  SceneFrame(g_SceneHooks);
  ReportNow(fd);
  _exit(0);
}

// A bare SDL 1.2 program: the same window on the same present path, one
// black frame flipped.
int StartupBareChild(int fd) {
  OnTheXServer();
  PresentHints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(6);
  SDL_Surface* s = SDL_SetVideoMode(640, 360, 32, 0);
  if (!s) _exit(7);
  SDL_FillRect(s, nullptr, 0);
  SDL_Flip(s);
  ReportNow(fd);
  _exit(0);
}

// ---- The parent ----------------------------------------------------------

// Spawns this program with the arguments; the text it reports.
std::string RunChild(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  std::vector<std::string> all = {g_self};
  all.insert(all.end(), argv.begin(), argv.end());
  all.push_back(std::to_string(fds[1]));
  std::vector<char*> args;
  for (std::string& a : all) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, g_self, nullptr, nullptr, args.data(), environ) != 0) {
    close(fds[0]);
    close(fds[1]);
    return "";
  }
  close(fds[1]);
  char text[256];
  bench::ReadChildReport(fds[0], pid, text, sizeof(text));
  return text;
}

// Every measured value by figure name; the figures are their medians.
std::map<std::string, std::vector<double>> g_values;

struct WindowCase {
  const char* name;
  int screen_w, screen_h, scale, fullscreen, state;
  bool wm;
};
const WindowCase kCases[] = {
    {"1x", 1920, 1080, 1, 0, STATE_PLAY, false},
    {"2x", 1920, 1080, 2, 0, STATE_PLAY, false},
    {"fs", 1920, 1080, 1, 1, STATE_PLAY, false},
    {"fs4k", 3840, 2160, 1, 1, STATE_PLAY, false},
    {"paused", 1920, 1080, 1, 0, STATE_PAUSED, false},
    {"minimised", 1920, 1080, 1, 0, STATE_MINIMISED, true},
};
const double kPlaySeconds = 20.0, kStillSeconds = 10.0;

void BM_Window(benchmark::State& state) {
  const WindowCase& c = kCases[state.range(0)];
  if (!Found("Xvfb") || (c.wm && !Found("openbox"))) {
    state.SkipWithError("Xvfb or openbox is not installed");
    return;
  }
  for (auto _ : state) {
    XServer x;
    if (!StartServer(c.screen_w, c.screen_h, c.wm, &x)) {
      state.SkipWithError("the X server did not start");
      return;
    }
    const double seconds = c.state == STATE_PLAY ? kPlaySeconds : kStillSeconds;
    const std::string text =
        RunChild({"--window-child", std::to_string(c.scale), std::to_string(c.fullscreen),
                  std::to_string(c.state), std::to_string(seconds), std::to_string(x.xvfb)});
    StopServer(&x);
    double fps, cpu, xcpu;
    long shown;
    int path;
    if (sscanf(text.c_str(), "%lf %lf %lf %ld %d", &fps, &cpu, &xcpu, &shown, &path) != 5) {
      state.SkipWithError("the game reported nothing");
      return;
    }
    const std::string n = c.name;
    g_values["window_fps_" + n].push_back(fps);
    g_values["window_cpu_ms_per_s_" + n].push_back(cpu);
    g_values["window_xvfb_cpu_ms_per_s_" + n].push_back(xcpu);
    g_values["window_presented_per_s_" + n].push_back(static_cast<double>(shown) / seconds);
    state.SetIterationTime(cpu / 1e3);
    state.counters["fps"] = fps;
    state.counters["xvfb_ms_per_s"] = xcpu;
    state.counters["presented"] = static_cast<double>(shown);
    state.SetLabel(std::string(c.name) + " " + PresentPathName(static_cast<PresentPath>(path)));
  }
}
BENCHMARK(BM_Window)->DenseRange(0, 5)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

// The start of the game and of the bare program, taking turns in one X server.
void BM_StartupWindow(benchmark::State& state) {
  if (!Found("Xvfb")) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  XServer x;
  if (!StartServer(1920, 1080, false, &x)) {
    state.SkipWithError("the X server did not start");
    return;
  }
  for (auto _ : state) {
    for (const char* which : {"--startup-game-child", "--startup-bare-child"}) {
      const double t0 = bench::NowSeconds();
      const double t1 = atof(RunChild({which}).c_str());
      if (t1 <= t0) {
        state.SkipWithError("a start-up child reported no frame");
        StopServer(&x);
        return;
      }
      g_values[which[10] == 'g' ? "startup_game" : "startup_bare"].push_back(t1 - t0);
    }
    state.SetIterationTime(g_values["startup_game"].back());
  }
  StopServer(&x);
}
BENCHMARK(BM_StartupWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

double MedianOf(const std::string& name) {
  auto it = g_values.find(name);
  if (it == g_values.end() || it->second.empty()) return -1;
  return bench::KeepingReporter::Median(it->second);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && strcmp(argv[1], "--window-child") == 0)
    return WindowChild(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atof(argv[5]),
                       static_cast<pid_t>(atoi(argv[6])), atoi(argv[7]));
  if (argc == 3 && strcmp(argv[1], "--startup-game-child") == 0)
    return StartupGameChild(atoi(argv[2]));
  if (argc == 3 && strcmp(argv[1], "--startup-bare-child") == 0)
    return StartupBareChild(atoi(argv[2]));
  ssize_t n = readlink("/proc/self/exe", g_self, sizeof(g_self) - 1);
  if (n <= 0) return 2;
  g_self[n] = 0;
  bench::KeepingReporter rep;
  bench::RunAll(argc, argv, &rep);
  for (const WindowCase& c : kCases) {
    const std::string name = c.name;
    if (c.state == STATE_PLAY)
      bench::PrintFigure(("window_fps_" + name).c_str(), MedianOf("window_fps_" + name));
    bench::PrintFigure(("window_cpu_ms_per_s_" + name).c_str(),
                       MedianOf("window_cpu_ms_per_s_" + name));
    bench::PrintFigure(("window_xvfb_cpu_ms_per_s_" + name).c_str(),
                       MedianOf("window_xvfb_cpu_ms_per_s_" + name));
    bench::PrintFigure(("window_presented_per_s_" + name).c_str(),
                       MedianOf("window_presented_per_s_" + name));
  }
  bench::PrintRatio("startup_vs_bare_window", MedianOf("startup_game"), MedianOf("startup_bare"));
  bench::PrintFigure("startup_window_ms", MedianOf("startup_game") * 1e3);
  bench::PrintFigure("startup_bare_window_ms", MedianOf("startup_bare") * 1e3);
  return 0;
}
