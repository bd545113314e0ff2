// --help and --version.
#include "frame/usage.h"

#include <stdio.h>
#include <string.h>

#ifndef TESSAROON_VERSION
// Used when the build defines no version; it has to be a string literal, as printf prints it
// through %s.
#define TESSAROON_VERSION "unknown"
#endif

// The adjacent literals join into one string. The limits and sizes in it are plain text: the 8 for
// --scale repeats MAX_WINDOW_SCALE from options.h and has to be changed along with it.
static const char kUsage[] =
    "Usage: tessaroon [-c|-d] [-f] [-r] [--scale N]\n"
    "       tessaroon --keys [-c|-d] [-f] [-r] [--scale N]\n"
    "A side-scrolling shooting game against the clock.\n"
    "\n"
    "  -c         8 bits per pixel (palette from image/color.bmp)\n"
    "  -d         16 bits per pixel\n"
    "  -f         full screen\n"
    "  -r         doubled window, 1280 x 720\n"
    "  --scale N  window N times 640 x 360 (N from 1 to 8)\n"
    "  --replay FILE    watch a recorded game (hold a key: 4x, V: pause, Escape: stop)\n"
    "  --verify FILE... check recorded games without a window; exit 1 at a difference\n"
    "  --keys     choose the keys and pad buttons (kept in save/config)\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Only the second character of an option counts; reading stops at the first\n"
    "argument that does not start with '-'.\n"
    "\n"
    "Keys: arrows move, Z fires, X starts the mandara, C fires and slows you down,\n"
    "V pauses, F1 and F2 set the volume, Escape quits (settings and scores are saved).\n"
    "Space and Enter act as Z. tessaroon --keys chooses other keys and pad buttons.\n"
    "The game reads image/ and sound/ and keeps save/ in its working directory;\n"
    "the installed launcher runs it in ~/.local/share/tessaroon.\n"
    "Every game is kept as save/replays/last.rpl, and one that sets a high score\n"
    "as save/replays/best-DIFFICULTY.rpl (best-normal.rpl, ...).\n";

int AnswerInfoOption(int argc, char* argv[]) {
  // Other options are passed over without a complaint, so "-f --help" still prints the usage,
  // while in "file --help" the first word ends the search and nothing is printed.
  for (int i = 1; i < argc && argv[i] && argv[i][0] == '-'; ++i) {
    // The whole word has to match, so "-h" is not answered here. The first of the two wins:
    // "--version --help" prints just the version.
    if (strcmp(argv[i], "--help") == 0) {
      fputs(kUsage, stdout);
      return 1;
    }
    if (strcmp(argv[i], "--version") == 0) {
      printf("tessaroon %s\n", TESSAROON_VERSION);
      return 1;
    }
  }
  // Nothing was printed. ReadCommandLine does its own pass over the same arguments and lets these
  // two words through without counting them as unknown.
  return 0;
}
