// The program started to show or check recorded games: "--replay FILE" in
// the window at the game's pace, "--verify FILE..." headless and as fast as
// the loop goes.
#pragma once

// Before anything opens: "--verify" checks its files, "--replay" reads the
// one it shows (a file that is not a replay is one line on stderr), and
// either without a file is one line. Returns the exit code when the program
// is done, -1 when it goes on (to play, or to watch the replay read).
// open_headless brings the game up without a window for "--verify" (0, or
// -1 when it cannot).
int StartReplayMode(int argc, char* argv[], int (*open_headless)());
// Whether StartReplayMode read a replay to watch.
int ReplayToWatch();
// Shows it in the open window with the game's drawing and sound: any key
// held plays four frames a frame, V pauses, Escape stops. Says at the end
// whether every digest matched. 0 when they did or the player stopped, 1
// when one differed. The player's settings are as they were before.
int WatchReplay();
// Checks each file in the game brought up headless; one line each. 0 when
// all matched, 1 otherwise.
int VerifyReplays(char* const* paths, int count);
