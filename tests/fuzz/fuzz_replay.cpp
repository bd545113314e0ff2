// Fuzz target: the replay reader on the file's bytes in memory. What it
// takes must write back to the same replay and start a game that plays a
// few frames, whatever settings and input the file holds.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "replay/replay.h"
#include "replay/replayplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Replay r;
  if (ReplayDecode(data, size, &r) != REPLAY_OK) return 0;
  if (r.input.empty() || r.input.size() > REPLAY_FRAMES_MAX) __builtin_trap();
  for (const auto& c : r.checks)
    if (c.first < 0 || c.first >= static_cast<int>(r.input.size())) __builtin_trap();
  const std::vector<unsigned char> again = ReplayEncode(r);
  Replay back;
  if (ReplayDecode(again.data(), again.size(), &back) != REPLAY_OK) __builtin_trap();
  if (back.input != r.input || back.checks != r.checks || back.settings != r.settings ||
      back.note != r.note || back.version != r.version)
    __builtin_trap();
  OpenHeadlessVideo();
  ReplayStart(r);
  for (size_t f = 0; f < r.input.size() && f < 8; ++f) ReplayFrame(r.input[f]);
  return 0;
}
