// The command-line options and the frame wait arithmetic.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/init.h"
#include "frame/options.h"
#include "frame/scene.h"
#include "frame/usage.h"

namespace {

// A command line of the program's name and these words, as main gets it
// (null after the last), and the words quoted for a failure's message.
struct Argv {
  explicit Argv(const std::vector<const char*>& args) {
    argv.push_back(const_cast<char*>("tessaroon"));
    for (const char* a : args) {
      argv.push_back(const_cast<char*>(a));
      shown += std::string(" '") + a + "'";
    }
    argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
  }
  std::vector<char*> argv;
  int argc;
  std::string shown;
};

TEST(CommandLine, Options) {
  struct Case {
    std::vector<const char*> args;
    int bpp, fullscreen, scale;
  };
  const Case cases[] = {
      {{}, 32, 0, 1},
      {{"-r"}, 32, 0, 2},
      {{"-r", "-f"}, 32, 1, 2},
      {{"-c"}, 8, 0, 1},
      {{"-d"}, 16, 0, 1},
      {{"-f"}, 32, 1, 1},
      {{"-d", "word", "-r"}, 16, 0, 1},
      {{"-x", "-r"}, 32, 0, 2},
      {{"-", "-r"}, 32, 0, 2},
      {{"-fullscreen"}, 32, 1, 1},
      {{"-c16"}, 8, 0, 1},
      {{"-c", "-d"}, 16, 0, 1},
      {{"-d", "-c"}, 8, 0, 1},
      {{"r", "-r"}, 32, 0, 1},
      {{"", "-r"}, 32, 0, 1},
  };
  for (const Case& c : cases) {
    Argv a(c.args);
    const std::string& shown = a.shown;
    CommandLine cl = ParseCommandLine(a.argc, a.argv.data());
    EXPECT_EQ(cl.bpp, c.bpp) << shown;
    EXPECT_EQ(cl.fullscreen, c.fullscreen) << shown;
    EXPECT_EQ(cl.scale, c.scale) << shown;
  }
}

// Whole words, their values and what an unknown option says: one line
// naming it, and the game starts as before.
TEST(CommandLine, WordsAndUnknownOptions) {
  struct Case {
    std::vector<const char*> args;
    int scale, mode, first_file, file_count;
    const char* said;  // stderr, in full
  };
  const Case cases[] = {
      {{"--scale", "3"}, 3, RUN_PLAY, 0, 0, ""},
      {{"--scale", "3", "-r"}, 2, RUN_PLAY, 0, 0, ""},
      {{"-r", "--scale", "1"}, 1, RUN_PLAY, 0, 0, ""},
      {{"--scale", "9"},
       1,
       RUN_PLAY,
       0,
       0,
       "tessaroon: --scale takes a whole number from 1 to 8 (see tessaroon --help)\n"},
      {{"--scale", "2x", "-r"},
       2,
       RUN_PLAY,
       0,
       0,
       "tessaroon: --scale takes a whole number from 1 to 8 (see tessaroon --help)\n"},
      {{"--scale", "-r"},
       2,
       RUN_PLAY,
       0,
       0,
       "tessaroon: --scale takes a whole number from 1 to 8 (see tessaroon --help)\n"},
      {{"--fullscreen"},
       1,
       RUN_PLAY,
       0,
       0,
       "tessaroon: unknown option '--fullscreen' (see tessaroon --help)\n"},
      {{"-h", "--foo", "-r"},
       2,
       RUN_PLAY,
       0,
       0,
       "tessaroon: unknown option '-h' (see tessaroon --help)\n"
       "tessaroon: unknown option '--foo' (see tessaroon --help)\n"},
      {{"--", "-r"}, 1, RUN_PLAY, 0, 0, ""},
      {{"--keys"}, 1, RUN_KEYS, 0, 0, ""},
      {{"--replay", "a.rpl", "-r"}, 2, RUN_REPLAY, 2, 1, ""},
      {{"--verify", "a.rpl", "-b.rpl"}, 1, RUN_VERIFY, 2, 2, ""},
      {{"--verify"},
       1,
       RUN_VERIFY,
       0,
       0,
       "tessaroon: --verify needs a replay file (see tessaroon --help)\n"},
  };
  for (const Case& c : cases) {
    Argv a(c.args);
    const std::string& shown = a.shown;
    ::testing::internal::CaptureStderr();
    CommandLine cl = ReadCommandLine(a.argc, a.argv.data(), stderr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << shown;
    EXPECT_EQ(cl.scale, c.scale) << shown;
    EXPECT_EQ(cl.mode, c.mode) << shown;
    EXPECT_EQ(cl.first_file, c.first_file) << shown;
    EXPECT_EQ(cl.file_count, c.file_count) << shown;
  }
}

// Reading stops at a missing argument even when argc claims more.
TEST(CommandLine, StopsAtNullArgument) {
  char prog[] = "tessaroon";
  char r[] = "-r";
  char* argv[] = {prog, nullptr, r, nullptr};
  EXPECT_EQ(ParseCommandLine(3, argv).scale, 1);
}

// --help and --version answer on stdout and end the program with 0 before
// anything of the game starts; elsewhere on the line they are not options.
TEST(CommandLine, HelpAndVersion) {
  struct Case {
    std::vector<const char*> args;
    const char* answer;  // the start of what stdout shows; null when the game would start
  };
  const Case cases[] = {
      {{"--help"}, "Usage: tessaroon [-c|-d] [-f] [-r] [--scale N]\n"},
      {{"-r", "--help"}, "Usage: tessaroon"},
      {{"--version"}, "tessaroon 1."},
      {{"--version", "--help"}, "tessaroon 1."},
      {{"word", "--help"}, nullptr},
      {{"--helpme"}, nullptr},
      {{"-h"}, nullptr},
  };
  for (const Case& c : cases) {
    Argv a(c.args);
    const std::string& shown = a.shown;
    ::testing::internal::CaptureStdout();
    const int answered = AnswerInfoOption(a.argc, a.argv.data());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(answered, c.answer != nullptr) << shown;
    if (c.answer) {
      EXPECT_EQ(out.rfind(c.answer, 0), 0u) << shown << ": " << out;
      // Through the program's entry: exit code 0, and SDL never started.
      ::testing::internal::CaptureStdout();
      EXPECT_EQ(SDL_main(a.argc, a.argv.data()), 0) << shown;
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), out) << shown;
      EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << shown;
    } else {
      EXPECT_EQ(out, "") << shown;
    }
  }
}

TEST(FrameWait, MillisecondsLeft) {
  struct Case {
    uint32_t mark, now, want;
  };
  const Case cases[] = {
      {1000, 1000, 16},                                       // just started
      {1000, 1010, 6},     {1000, 1015, 1}, {1000, 1016, 0},  // 16 ms passed
      {1000, 1040, 0},                                        // a late frame does not wait
      {10983, 1000, 9999},                                    // the longest wait
      {10984, 1000, 0},                                       // mark too far ahead: no wait
      {0xFFFFFFF8u, 4, 4},                                    // across the wrap of the tick counter
      {100000, 50, 0},                                        // the clock jumped back a long way
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameWaitLeft(c.mark, c.now), c.want) << c.mark << " " << c.now;
  }
}

}  // namespace
