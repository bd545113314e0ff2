// What replays cost: checking a recorded game headless (the whole loop with
// its drawing, no window and no presenting), and what recording a game adds
// to a play frame, measured interleaved with the same frame unrecorded.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "act/object.h"
#include "act/playstate.h"
#include "bench_common.h"
#include "frame/scene.h"
#include "headless/autopilot.h"
#include "headless/replay.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "replay/record.h"

namespace {

void OpenOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  bench::OpenGame();
}

Replay g_clear;

// The golden clear of all five stages checked headless, as --verify does.
void BM_ReplayVerifyClear(benchmark::State& state) {
  OpenOnce();
  if (g_clear.input.empty() &&
      ReplayLoad(&g_clear, TESSAROON_SOURCE_DIR "/tests/replays/clear.rpl") != 0) {
    state.SkipWithError("clear.rpl does not read");
    return;
  }
  int bad = 0;
  for (auto _ : state) bad += ReplayVerify(g_clear, nullptr) != -1;
  if (bad) state.SkipWithError("the replay did not repeat the recorded game");
  state.counters["frames"] = static_cast<double>(g_clear.input.size());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(g_clear.input.size()),
                                             benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReplayVerifyClear)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Everything a play frame changes, to run one frame twice.
struct FrameState {
  std::vector<unsigned char> play;
  int flags[GAMEFLAG_NUM];
  uint32_t rand;
  int scene, scene_req, old_keys[KEY_EVENT_NUM];
  AutoPilot pilot;
};
void Take(FrameState* s, const AutoPilot& pilot) {
  s->play.resize(play_state_size());
  save_play_state(s->play.data());
  memcpy(s->flags, gameflag, sizeof(s->flags));
  s->rand = funcRandGetState();
  s->scene = g_scene;
  s->scene_req = g_scene_req;
  memcpy(s->old_keys, key_eventPress_old, sizeof(s->old_keys));
  s->pilot = pilot;
}
void Restore(const FrameState& s, AutoPilot* pilot) {
  load_play_state(s.play.data());
  memcpy(gameflag, s.flags, sizeof(s.flags));
  funcRandSetState(s.rand);
  g_scene = s.scene;
  g_scene_req = s.scene_req;
  memcpy(key_eventPress_old, s.old_keys, sizeof(s.old_keys));
  *pilot = s.pilot;
}

double g_record_ratio = -1;

// Each frame of an invulnerable NORMAL game runs twice from the same state,
// once recorded and once not, in alternating order; the frames are summed
// by the second (60 frames, one digest each) and the ratio is that of the
// median seconds.
void BM_RecordVsPlayFrame(benchmark::State& state) {
  OpenOnce();
  mkdir("/tmp/tessaroon-bench-replays", 0755);
  std::vector<double> on, off;
  for (auto _ : state) {
    ReplayKeepGames("/tmp/tessaroon-bench-replays");
    Replay r;
    r.muteki = 1;
    ReplayStart(r);
    SetFrameWait(0);
    SetFramePresent(0);
    AutoPilot pilot;
    FrameState before;
    double sum_on = 0, sum_off = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
      const uint32_t mask = AutoPilotKeys(&pilot);
      Take(&before, pilot);
      for (int pass = 0; pass < 2; ++pass) {
        const bool recorded = (pass == 0) == (frame % 2 == 0);
        if (pass == 1) Restore(before, &pilot);
        ReplaySkipFrames(!recorded);
        const double t0 = bench::NowSeconds();
        ReplayFrame(mask);
        const double t = bench::NowSeconds() - t0;
        (recorded ? sum_on : sum_off) += t;
      }
      if (frame % 60 == 59) {
        on.push_back(sum_on);
        off.push_back(sum_off);
        sum_on = sum_off = 0;
      }
    }
    ReplaySkipFrames(0);
    ReplayKeepGames(nullptr);
    SetFrameWait(1);
    SetFramePresent(1);
  }
  const double a = bench::KeepingReporter::Median(on), b = bench::KeepingReporter::Median(off);
  g_record_ratio = b > 0 ? a / b : -1;
  state.counters["recorded_ms_per_s"] = a * 1e3;
  state.counters["unrecorded_ms_per_s"] = b * 1e3;
}
BENCHMARK(BM_RecordVsPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  bench::KeepingReporter rep;
  bench::RunAll(argc, argv, &rep);
  const double verify = rep.Get("BM_ReplayVerifyClear");
  if (verify > 0 && !g_clear.input.empty())
    bench::PrintFigure("replay_verify_frames_per_s",
                       static_cast<double>(g_clear.input.size()) / verify);
  else
    bench::PrintFigure("replay_verify_frames_per_s", -1);
  bench::PrintRatio("record_vs_play_frame", g_record_ratio, 1.0);
  return 0;
}
