// Showing a frame in the doubled window: the game's whole-factor enlargement
// of a real play frame against SDL_gfx's generic zoom of the same frame, in
// the same run. Every frame's time is kept; the figures are medians.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench_common.h"
#include "frame/scene.h"
#include "headless/autopilot.h"
#include "headless/reference/rotozoom.h"
#include "headless/replay.h"
#include "platform/function.h"
#include "platform/present.h"

namespace {

// The 640 x 360 picture of a play frame, as the game drew it.
std::vector<Uint8> g_frame;

AutoPilot g_pilot;

void PilotFrame(int, RawInput* in, void*) {
  RawInputFromEvents(AutoPilotKeys(&g_pilot), in);
}

// Opens the game with a doubled window, plays a NORMAL game with the automatic
// pilot for 20 seconds and keeps the picture of its last frame, drawn again.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  bench::HeadlessEnv();
  if (chdir(TESSAROON_RUN_DIR) != 0 || HeadlessOpen(2, 32) != 0) {
    fprintf(stderr, "cannot open the headless game\n");
    exit(2);
  }
  Replay r;
  r.muteki = 1;
  ReplayStart(r);
  HeadlessRun run = {-1, 1200, PilotFrame, nullptr, nullptr};
  RunHeadless(run);
  BeginBandedDraw();
  if (g_scene == SCENE_ACT) g_SceneHooks[SCENE_ACT].draw();
  EndBandedDraw();
  const size_t row = PICTURE_W * sizeof(Uint32);
  g_frame.resize(row * PICTURE_H);
  SDL_LockSurface(g_screen);
  for (int y = 0; y < PICTURE_H; ++y)
    memcpy(&g_frame[row * y], static_cast<Uint8*>(g_screen->pixels) + y * g_screen->pitch, row);
  SDL_UnlockSurface(g_screen);
}

// Puts the kept picture back: both enlargements write over it.
void RestoreFrame() {
  const size_t row = PICTURE_W * sizeof(Uint32);
  SDL_LockSurface(g_screen);
  for (int y = 0; y < PICTURE_H; ++y)
    memcpy(static_cast<Uint8*>(g_screen->pixels) + y * g_screen->pitch, &g_frame[row * y], row);
  SDL_UnlockSurface(g_screen);
}

// Seconds of every timed enlargement, by benchmark.
std::vector<double> g_doubled, g_rotozoom;

void TimeEnlargement(benchmark::State& state, void (*enlarge)(int), std::vector<double>* times) {
  Setup();
  if (g_scene != SCENE_ACT) {
    state.SkipWithError("the game did not reach the play scene");
    return;
  }
  times->reserve(times->size() + 100000);
  for (auto _ : state) {
    RestoreFrame();
    const double t0 = bench::NowSeconds();
    enlarge(2);
    const double t = bench::NowSeconds() - t0;
    state.SetIterationTime(t);
    times->push_back(t);
  }
}

void BM_Doubled(benchmark::State& state) {
  TimeEnlargement(state, BltGSreface, &g_doubled);
}
BENCHMARK(BM_Doubled)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Rotozoom(benchmark::State& state) {
  TimeEnlargement(state, BltGSrefaceRotozoom, &g_rotozoom);
}
BENCHMARK(BM_Rotozoom)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The digest that tells a picture standing still, paid on every frame shown
// in a window.
std::vector<double> g_digest;
uint64_t g_digest_sink;

void BM_PictureDigest(benchmark::State& state) {
  Setup();
  RestoreFrame();
  for (auto _ : state) {
    const double t0 = bench::NowSeconds();
    g_digest_sink ^= PictureDigest();
    const double t = bench::NowSeconds() - t0;
    state.SetIterationTime(t);
    g_digest.push_back(t);
  }
}
BENCHMARK(BM_PictureDigest)->UseManualTime()->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
  if (v.empty()) return -1.0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double doubled = Median(g_doubled), rotozoom = Median(g_rotozoom);
  bench::PrintFigure("doubled_frame_us", doubled < 0 ? -1.0 : doubled * 1e6);
  bench::PrintFigure("rotozoom_frame_us", rotozoom < 0 ? -1.0 : rotozoom * 1e6);
  bench::PrintRatio("doubled_vs_rotozoom", doubled, rotozoom);
  const double digest = Median(g_digest);
  bench::PrintFigure("picture_digest_us", digest < 0 ? -1.0 : digest * 1e6);
  return 0;
}
