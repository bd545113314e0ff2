// Damaged "debug.txt": long lines, junk, NUL bytes, CRLF, no final newline,
// a directory. The switches read as the reader's rules give (the number
// after the first "=" of the first 255-character piece holding the key, or
// 0), and the game runs with them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "frame/scene.h"
#include "headless/runner.h"
#include "save/gameflag.h"
#include "support/badinput_support.h"

namespace {

enum Kind { TEXT, DIRECTORY, SYMLINK_LOOP };

struct DebugCase {
  const char* name;
  Kind kind;
  std::string text;
  int disp, muteki, key;  // DebugDisp, DebugMuteki, DebugKey
};

void PrintTo(const DebugCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Pad(size_t n, char c) {
  return std::string(n, c);
}

// NUL bytes in front of a line, after a number, and between "=" and a digit.
const char kNulText[] =
    "\0\0\0\nDebugKey=2\nDebugDisp=6\0junk\nDebugMuteki=\0"
    "7\n";

const DebugCase kCases[] = {
    {"empty", TEXT, "", 0, 0, 0},
    {"plain", TEXT, "DebugDisp=1\nDebugMuteki=1\nDebugKey=1\n", 1, 1, 1},
    // 300 characters: the key straddles the first 255-character piece, so
    // neither piece holds it whole.
    {"line_300_key_split", TEXT, Pad(250, 'x') + "DebugDisp=7" + Pad(39, 'y') + "\nDebugMuteki=3\n",
     0, 3, 0},
    // 600 characters: the second piece holds the key, and its first "=" is
    // an earlier one.
    {"line_600_first_equals", TEXT,
     Pad(255, 'a') + "q=5 DebugKey=12" + Pad(330, 'b') + "\nDebugDisp=2\n", 2, 0, 5},
    // 5000 characters: the key deep inside, whole within its piece.
    {"line_5000", TEXT, Pad(4000, 'c') + "DebugMuteki=9" + Pad(987, 'd') + "\nDebugDisp=4\n", 4, 9,
     0},
    // Only the first piece holding the key is read; a later line is not.
    {"line_600_key_twice", TEXT, "DebugKey=" + Pad(300, '8') + "\nDebugKey=1\n", 0, 0, INT_MAX},
    {"binary_junk", TEXT, BadJunk(3000, 21) + "\nDebugDisp=6\n", 6, 0, 0},
    {"nul_bytes_around", TEXT, std::string(kNulText, sizeof(kNulText) - 1), 6, 0, 2},
    {"crlf", TEXT, "DebugDisp=1\r\nDebugMuteki=22\r\nDebugKey=333\r\n", 1, 22, 333},
    {"no_final_newline", TEXT, "DebugDisp=3\nDebugKey=45", 3, 0, 45},
    {"blank_or_sign_after_equals", TEXT, "DebugDisp= 1\nDebugMuteki=-1\nDebugKey=\n", 0, 0, 0},
    {"number_too_long", TEXT, "DebugDisp=99999999999999999999\n", INT_MAX, 0, 0},
    {"directory", DIRECTORY, "", 0, 0, 0},
    {"symlink_loop", SYMLINK_LOOP, "", 0, 0, 0},
};

class BadInputDebugTxt : public ::testing::TestWithParam<DebugCase> {
 protected:
  void TearDown() override {
    g_DebugDisp = 0;
    g_DebugMuteki = 0;
    g_DebugKey = 0;
  }
};

TEST_P(BadInputDebugTxt, SwitchesReadByTheRulesAndTheGameRuns) {
  const DebugCase& c = GetParam();
  Sandbox d(true, Sandbox::ASSET_FILES);
  if (!d.has_assets) GTEST_SKIP() << "generated assets missing";
  if (c.kind == DIRECTORY) {
    PutDir("debug.txt");
  } else if (c.kind == SYMLINK_LOOP) {
    ASSERT_EQ(symlink("debug.txt", "debug.txt"), 0);
  } else {
    PutFile("debug.txt", c.text);
  }
  EXPECT_EQ(GetConfig("debug.txt", "DebugDisp"), c.disp);
  EXPECT_EQ(GetConfig("debug.txt", "DebugMuteki"), c.muteki);
  EXPECT_EQ(GetConfig("debug.txt", "DebugKey"), c.key);

  ASSERT_EQ(HeadlessOpen(1, 32), 0);
  EXPECT_EQ(g_DebugDisp, c.disp);
  EXPECT_EQ(g_DebugMuteki, c.muteki);
  EXPECT_EQ(g_DebugKey, c.key);
  BadWalk w = BadRunWalk(220, 0);
  HeadlessClose(1);
  EXPECT_EQ(w.frames, 220);
  EXPECT_TRUE(w.scenes & (1u << SCENE_ACT)) << "the game was never reached";
  EXPECT_EQ(ReadWholeFile("save/config").size(), (size_t)GAMEFLAG_FILE_SIZE);
}

std::string CaseName(const ::testing::TestParamInfo<DebugCase>& i) {
  return i.param.name;
}
INSTANTIATE_TEST_SUITE_P(Damaged, BadInputDebugTxt, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
