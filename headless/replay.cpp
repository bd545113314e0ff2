// Games recorded with a pilot, frame by frame through the headless runner.
#include "headless/replay.h"

#include "headless/runner.h"

// One frame of a replay run: the runner over a single frame with this mask.
static void FrameInput(int, RawInput* in, void* user) {
  RawInputFromEvents(*static_cast<uint32_t*>(user), in);
}
static int RunOneFrame(uint32_t mask) {
  HeadlessRun run = {-1, 1, FrameInput, nullptr, &mask};
  return RunHeadless(run);
}

void ReplayRecord(Replay* r, int frames, ReplayPilot pilot, void* user, ReplayStop stop) {
  r->input.clear();
  r->checks.clear();
  if (r->version.empty()) r->version = ReplayGameVersion();
  std::vector<int> settings(GAMEFLAG_NUM);
  ReplaySettings(*r, settings.data());
  r->settings = settings;
  ReplayStart(*r);
  for (int frame = 0; frame < frames; ++frame) {
    uint32_t mask = pilot(frame, user);
    r->input.push_back(mask);
    if (RunOneFrame(mask) == 0) break;
    bool left = (frame > 0 && ReplayPlayLeft()) || (stop && stop(frame, user));
    if (ReplayDigestDue(frame, r->check_every, left))
      r->checks.push_back({frame, PlayStateDigest()});
    if (left) break;
  }
  ReplayFinalResult(r);
}
