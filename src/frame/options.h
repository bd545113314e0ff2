// The command line: display options, whole-word options and what the
// program is started to do.
#pragma once

#include <stdio.h>

// What a start of the program does besides playing.
enum RunMode {
  RUN_PLAY = 0,  // the game
  RUN_KEYS,      // "--keys": the key and gamepad setup
  RUN_REPLAY,    // "--replay FILE": watch a recorded game in the window
  RUN_VERIFY,    // "--verify FILE...": play recorded games headless and check them
};

// The largest window "--scale" opens (a 3840 x 2160 desktop fits 6).
enum { MAX_WINDOW_SCALE = 8 };

// What the command line chooses.
struct CommandLine {
  int bpp;          // 32, or 8 with "-c", 16 with "-d"
  int fullscreen;   // 1 with "-f"
  int scale;        // 1, 2 with "-r", N with "--scale N"
  int scale_given;  // 1 when "-r", "--scale" or "-f" chose the window
  int mode;         // RunMode
  int first_file;   // argv index of the first FILE of --replay/--verify, else 0
  int file_count;   // how many FILEs follow it
  int unknown;      // options the game does not know (each reported once)
};

// Reads the options from argv[1] on. Single-dash options count by their
// second character only ("-fullscreen" is "-f"); whole words start with
// "--". A later option overrides an earlier one of its kind, and the first
// argument without a leading "-" ends the reading ("--replay" takes one
// FILE, "--verify" all that follow). When warn is not null, each unknown
// option and each bad value gets one line there.
CommandLine ReadCommandLine(int argc, char* argv[], FILE* warn);
// The same, silently.
CommandLine ParseCommandLine(int argc, char* argv[]);
