// Recording games with a pilot for the tests and the tools: the game's own
// replay format and checks, with the input of every frame chosen by code.
#pragma once

#include <cstdint>

#include "replay/replay.h"
#include "replay/replayplay.h"

// Plays a game from the replay's start conditions, taking each frame's input
// from pilot(frame) and recording it with digests and the final result.
// The game ends after frames frames, or earlier when the play scene is left.
// stop, when given, is asked after every frame whether the recording is complete.
typedef uint32_t (*ReplayPilot)(int frame, void* user);
typedef int (*ReplayStop)(int frame, void* user);
void ReplayRecord(Replay* r, int frames, ReplayPilot pilot, void* user, ReplayStop stop = nullptr);
