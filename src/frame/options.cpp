// The command line the game reads at its start.
#include "frame/options.h"

#include <stdlib.h>
#include <string.h>

// A whole number from 1 to MAX_WINDOW_SCALE, or 0.
static int window_scale_of(const char* s) {
  if (!s || s[0] < '1' || s[0] > '9') return 0;
  char* end = nullptr;
  long n = strtol(s, &end, 10);
  if (*end != '\0' || n < 1 || n > MAX_WINDOW_SCALE) return 0;
  return (int)n;
}

static void warn_unknown(FILE* warn, const char* opt) {
  if (warn) fprintf(warn, "tessaroon: unknown option '%s' (see tessaroon --help)\n", opt);
}

// One whole-word option at argv[i]; returns the index of its last argument.
static int read_word(int argc, char* argv[], int i, CommandLine* cl, FILE* warn) {
  const char* w = argv[i];
  if (strcmp(w, "--help") == 0 || strcmp(w, "--version") == 0) return i;
  if (strcmp(w, "--scale") == 0) {
    const char* arg = i + 1 < argc ? argv[i + 1] : nullptr;
    int n = window_scale_of(arg);
    if (n) {
      cl->scale = n;
      cl->scale_given = 1;
    } else if (warn) {
      fprintf(warn, "tessaroon: --scale takes a whole number from 1 to %d (see tessaroon --help)\n",
              MAX_WINDOW_SCALE);
    }
    // A value that is not a number is left for the reading to see.
    return arg && arg[0] != '-' ? i + 1 : i;
  }
  if (strcmp(w, "--keys") == 0) {
    cl->mode = RUN_KEYS;
    return i;
  }
  if (strcmp(w, "--replay") == 0 || strcmp(w, "--verify") == 0) {
    int replay = w[2] == 'r';
    int n = 0;
    while (i + 1 + n < argc && argv[i + 1 + n] && (!replay || n < 1)) ++n;
    cl->mode = replay ? RUN_REPLAY : RUN_VERIFY;
    cl->first_file = n ? i + 1 : 0;
    cl->file_count = n;
    if (n == 0 && warn)
      fprintf(warn, "tessaroon: %s needs a replay file (see tessaroon --help)\n", w);
    return i + n;
  }
  cl->unknown += 1;
  warn_unknown(warn, w);
  return i;
}

CommandLine ReadCommandLine(int argc, char* argv[], FILE* warn) {
  CommandLine cl = {32, 0, 1, 0, RUN_PLAY, 0, 0, 0};
  for (int i = 1; i < argc && argv[i] && argv[i][0] == '-'; ++i) {
    if (argv[i][1] == '-') {
      if (argv[i][2] == '\0') break;  // "--" ends the options
      i = read_word(argc, argv, i, &cl, warn);
      continue;
    }
    switch (argv[i][1]) {
      case 'c':
        cl.bpp = 8;
        break;
      case 'd':
        cl.bpp = 16;
        break;
      case 'f':
        cl.fullscreen = 1;
        cl.scale_given = 1;
        break;
      case 'r':
        cl.scale = 2;
        cl.scale_given = 1;
        break;
      case '\0':
        break;  // a lone "-" is no option
      default:
        cl.unknown += 1;
        warn_unknown(warn, argv[i]);
        break;
    }
  }
  return cl;
}

CommandLine ParseCommandLine(int argc, char* argv[]) {
  return ReadCommandLine(argc, argv, nullptr);
}
