// Every game kept: the play scene recorded from its start to its end (game
// over, clear, return to the title, quit) into buffers reserved before play,
// then written to save/replays/last.rpl and, when the game set that
// difficulty's high score, save/replays/best-<difficulty>.rpl.
#pragma once

#include "replay/replay.h"

// Turns the recording of games on (the folder to keep them in) or off
// (null). The buffers are reserved here, never during play. A game longer
// than REPLAY_FRAMES_MAX frames keeps its first REPLAY_FRAMES_MAX frames as
// the last game, marked as cut, and is never a best one.
void ReplayKeepGames(const char* folder);
// The scene loop enters the play scene (this frame's keys are read).
void ReplayPlayEntered();
// A frame of the scene loop has ended.
void ReplayFrameDone();
// While skipping, the recorder lets frames go by unrecorded and keeps the
// game it is recording as it is (what its cost is measured against).
void ReplaySkipFrames(int skip);
// The last game kept (its file may have failed), or null before the first.
const Replay* ReplayLastKept();
// The file name of a difficulty's best game ("best-normal.rpl").
const char* ReplayBestName(int difficulty);
