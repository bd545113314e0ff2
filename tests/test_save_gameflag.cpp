// The settings array, its file and the debug-switch reader.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "save/gameflag.h"
#include "support/frame_support.h"

namespace {

// Key map 0 of a first run.
const int kKeyMap0[KEYMAP_BUTTONS] = {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9};

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings and debug switches are globals that outlive a test, so values left by the
    // previous one are cleared here.
    ResetGameFlag();
    g_DebugDisp = g_DebugMuteki = g_DebugKey = 0;
  }
  // As a member it is built before SetUp and destroyed after the test, so files written under the
  // relative paths save/ and debug.txt do not reach the next test.
  Sandbox box{true, Sandbox::NO_ASSETS};
};

// The 4096-byte file image of slot values given as (slot, value) pairs.
std::string ImageWith(std::initializer_list<std::pair<int, uint32_t>> slots) {
  // Slots not listed stay zero. Slot n takes bytes 4n to 4n + 3, low byte first: {64, 0xFFFFFFFE}
  // puts FE FF FF FF at bytes 256 to 259.
  std::string s(GAMEFLAG_FILE_SIZE, '\0');
  for (auto [slot, v] : slots) {
    for (int b = 0; b < 4; ++b) s[slot * 4 + b] = (char)((v >> (8 * b)) & 0xFF);
  }
  return s;
}

TEST_F(SaveTest, FirstRunDefaults) {
  gameflag[500] = 77;  // anything left in memory goes
  // This test has written no settings file, so the defaults have to come from here.
  main_init_config();
  const int keymap[12] = {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(gameflag[3 + k], keymap[k]) << k;
  for (int k = 15; k <= 50; ++k) EXPECT_EQ(gameflag[k], 0) << k;
  EXPECT_EQ(gameflag[51], 2);
  EXPECT_EQ(gameflag[SAVE_VOLUME], 128);
  EXPECT_EQ(gameflag[53], 128);
  EXPECT_EQ(gameflag[54], 128);
  EXPECT_EQ(gameflag[55], 128);
  for (int k = 56; k <= 59; ++k) EXPECT_EQ(gameflag[k], 0);
  EXPECT_EQ(gameflag[SAVE_START_VOLUME], 59);
  // 59 stands only while there is no settings file; once one is read, even an empty one, the slot
  // becomes 1, as ShortAndLongFiles checks.
  EXPECT_EQ(gameflag[SAVE_WINDOW_SCALE], 59);
  EXPECT_EQ(gameflag[62], 59);
  EXPECT_EQ(gameflag[63], 99);
  EXPECT_EQ(gameflag[SAVE_DIFFICULTY], 1);
  EXPECT_EQ(gameflag[SAVE_FIXED121], 50);
  for (int k = 200; k <= 215; ++k) EXPECT_EQ(gameflag[k], 0) << k;
  EXPECT_EQ(gameflag[500], 0);
}

// The slots of a first run.
std::vector<int> FirstRunSlots() {
  // Works through the global array: the defaults are filled in, copied out and cleared again.
  // Whatever the caller had in gameflag is lost, so call this before setting slots.
  set_default_flags();
  std::vector<int> def(gameflag, gameflag + GAMEFLAG_NUM);
  ResetGameFlag();
  return def;
}

// Files of odd sizes: every slot the file holds whole is taken (never more
// than 4096 bytes), every other slot has its first-run value. A slot of
// 0x14131211 is no volume, difficulty, play time or window scale the game
// can use, and no key map: those take their defaults as well.
TEST_F(SaveTest, ShortAndLongFiles) {
  const std::vector<int> def = FirstRunSlots();
  // Slots with an upper limit that the pattern 0x14131211 exceeds. High scores and counters are
  // not listed: they refuse only negative values, and the pattern is positive.
  const int ranged[] = {SAVE_VOLUME,     SAVE_PLAY_FRAMES,  SAVE_PLAY_SECONDS, SAVE_PLAY_MINUTES,
                        SAVE_PLAY_HOURS, SAVE_START_VOLUME, SAVE_DIFFICULTY};
  // Sizes around the slot and file edges: 1 and 3 bytes hold no whole slot, 209 holds 52 and a
  // stray byte, 4095 leaves slot 1023 one byte short, and the last two run past the 4096 bytes
  // that are read.
  const size_t sizes[] = {0, 1, 3, 100, 209, 4095, 4096, 4097, 10000};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = (char)(0x11 + (i % 4));  // every slot 0x14131211
    PutFile("save/config", bytes);
    ResetGameFlag();
    main_init_config();
    for (int s = 0; s < GAMEFLAG_NUM; ++s) {
      // The division drops a slot the file holds only in part: 4095 / 4 is 1023, so slot 1023
      // keeps its default although three of its bytes are there.
      int want = (size_t)s < size / 4 ? 0x14131211 : def[s];
      for (int r : ranged)
        if (s == r) want = def[s];
      if (s == SAVE_WINDOW_SCALE) want = 1;  // 59 is none either; the command line sets it
      // Set to 50 whatever the file holds.
      if (s == SAVE_FIXED121) want = 50;
      // The key map is judged as a whole; once it is unusable, all twelve buttons go back to their
      // defaults.
      if (s >= SAVE_KEYMAP0 && s < SAVE_KEYMAP0 + KEYMAP_BUTTONS) want = kKeyMap0[s - SAVE_KEYMAP0];
      ASSERT_EQ(gameflag[s], want) << s;
    }
  }
}

// Each slot the game reads, at the edges of what it can use (kept as read)
// and just past them (the first run's value instead).
TEST_F(SaveTest, UnusableValuesTakeTheirDefaults) {
  struct Case {
    int slot, value, want;
  };
  // An unusable value takes the default of its slot and is not clamped to the nearest edge:
  // difficulty 4 gives 1, not 3, and volume -1 gives 128, not 0. Scores and counters have no upper
  // limit, so INT_MAX stays and only negatives become 0.
  const Case cases[] = {
      {SAVE_VOLUME, 0, 0},
      {SAVE_VOLUME, 128, 128},
      {SAVE_VOLUME, -1, 128},
      {SAVE_VOLUME, 129, 128},
      {SAVE_START_VOLUME, 0, 0},
      {SAVE_START_VOLUME, 128, 128},
      {SAVE_START_VOLUME, -1, 59},
      {SAVE_START_VOLUME, 129, 59},
      {SAVE_START_VOLUME, INT_MIN, 59},
      {SAVE_DIFFICULTY, 0, 0},
      {SAVE_DIFFICULTY, 3, 3},
      {SAVE_DIFFICULTY, -1, 1},
      {SAVE_DIFFICULTY, 4, 1},
      {SAVE_DIFFICULTY, 7, 1},
      {SAVE_WINDOW_SCALE, 1, 1},
      {SAVE_WINDOW_SCALE, 2, 2},
      {SAVE_WINDOW_SCALE, 0, 1},
      {SAVE_WINDOW_SCALE, 3, 1},
      {SAVE_WINDOW_SCALE, 59, 1},
      {SAVE_PLAY_FRAMES, 59, 59},
      {SAVE_PLAY_FRAMES, 60, 0},
      {SAVE_PLAY_FRAMES, -1, 0},
      {SAVE_PLAY_SECONDS, 59, 59},
      {SAVE_PLAY_SECONDS, 60, 0},
      {SAVE_PLAY_MINUTES, 59, 59},
      {SAVE_PLAY_MINUTES, -7, 0},
      {SAVE_PLAY_HOURS, 999, 999},
      {SAVE_PLAY_HOURS, 1000, 0},
      {SAVE_PLAY_HOURS, INT_MIN, 0},
      {SAVE_HISCORE_EASY, INT_MAX, INT_MAX},
      {SAVE_HISCORE_EASY + 3, -1, 0},
      {SAVE_ENEMY_BULLET, INT_MAX, INT_MAX},
      {SAVE_PLAYER_SHOT, 0, 0},
      {SAVE_PLAYER_SHOT, -5, 0},
      {SAVE_GAMEOVER, INT_MIN, 0},
      // Slots no rule of the game reads keep whatever they hold.
      {53, -1, -1},
      {63, INT_MIN, INT_MIN},
      {211, -9, -9},
      {1023, -2, -2},
  };
  const std::vector<int> def = FirstRunSlots();
  for (const Case& c : cases) {
    std::vector<int> img = def;
    // The first-run 59 would itself turn into 1 on loading and fail the comparison of the other
    // slots. This comes before the case's own value, which may be for this very slot.
    img[SAVE_WINDOW_SCALE] = 1;
    img[c.slot] = c.value;
    std::string file;
    // The cast to unsigned keeps the shifts on plain bit patterns for negative values; -1 is
    // written as four FF bytes.
    for (int v : img)
      for (int b = 0; b < 4; ++b) file += (char)(((uint32_t)v >> (8 * b)) & 0xFF);
    PutFile("save/config", file);
    ResetGameFlag();
    main_init_config();
    EXPECT_EQ(gameflag[c.slot], c.want) << "slot " << c.slot << " read from " << c.value;
    for (int s = 0; s < GAMEFLAG_NUM; ++s) {
      // SAVE_FIXED121 is not taken from the file; ShortAndLongFiles checks it.
      if (s == c.slot || s == SAVE_FIXED121) continue;
      ASSERT_EQ(gameflag[s], img[s]) << "slot " << s << " beside slot " << c.slot;
    }
  }
}

// Key map 0 drives the game when every button answers to a key event, the
// directions to four of their own.
TEST_F(SaveTest, UsableKeyMaps) {
  // The index in map is the button, the value is the key event it answers to; the first four
  // buttons are the directions.
  struct Case {
    const char* name;
    int map[KEYMAP_BUTTONS];
    int usable;
  };
  // Events 0 and 19 are accepted, -1 and 20 refused. Other buttons may share an event among
  // themselves, as four pad buttons do on 12, but none may take a direction's: pause on 0 or fire
  // on 6 makes the map unusable, and so do two directions on one event.
  const Case cases[] = {
      {"defaults", {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9}, 1},
      {"Z and X swapped", {0, 4, 2, 6, 15, 12, 14, 13, 10, 11, 8, 9}, 1},
      {"pad buttons on events nothing holds", {0, 4, 2, 6, 12, 15, 14, 13, 1, 3, 18, 19}, 1},
      {"all zero", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"fire and mandara on X", {0, 4, 2, 6, 15, 15, 14, 13, 10, 11, 8, 9}, 1},
      {"pad buttons on the fire key", {0, 4, 2, 6, 12, 15, 14, 13, 12, 12, 12, 12}, 1},
      {"up and down on one key", {0, 0, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9}, 0},
      {"pause on up", {0, 4, 2, 6, 12, 15, 14, 0, 10, 11, 8, 9}, 0},
      {"fire on right", {0, 4, 2, 6, 6, 15, 14, 13, 10, 11, 8, 9}, 0},
      {"event 20", {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 20}, 0},
      {"event -1", {-1, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9}, 0},
      {"huge", {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 2147483647}, 0},
  };
  for (const Case& c : cases) {
    // Written straight into the array, with no file involved: KeyMap0Usable judges the slots as
    // they stand in memory.
    for (int k = 0; k < KEYMAP_BUTTONS; ++k) gameflag[SAVE_KEYMAP0 + k] = c.map[k];
    EXPECT_EQ(KeyMap0Usable(), c.usable) << c.name;
  }
}

TEST_F(SaveTest, RandomBytesLoadAsTheyAre) {
  // A fixed seed, so every run tests the same bytes.
  std::mt19937 rng(7);
  std::string bytes(GAMEFLAG_FILE_SIZE, '\0');
  for (char& ch : bytes) ch = (char)(rng() & 0xFF);
  PutFile("save/config", bytes);
  // Loading alone checks no ranges; unusable values are replaced in main_init_config. Calling that
  // here instead would change some of the random slots and break the comparison.
  ASSERT_EQ(LoadGameFlag("save/config"), 0);
  ASSERT_EQ(SaveGameFlag("save/config"), 0);
  EXPECT_EQ(ReadWholeFile("save/config"), bytes);
}

TEST_F(SaveTest, FileIsLittleEndian) {
  gameflag[0] = 1;
  gameflag[64] = -2;
  gameflag[1023] = 0x12345678;
  ASSERT_EQ(SaveGameFlag("save/config"), 0);
  EXPECT_EQ(ReadWholeFile("save/config"),
            ImageWith({{0, 1}, {64, 0xFFFFFFFEu}, {1023, 0x12345678}}));
  // Cleared first, so the values checked below can only come from the file.
  ResetGameFlag();
  ASSERT_EQ(LoadGameFlag("save/config"), 0);
  EXPECT_EQ(gameflag[64], -2);
  EXPECT_EQ(gameflag[1023], 0x12345678);
}

// A directory in place of the settings file counts as missing: the defaults
// apply, and saving fails without touching the directory.
TEST_F(SaveTest, DirectoryInPlaceOfTheFile) {
  std::filesystem::create_directory("save/config");
  // A marker: a load that fails must leave the array as it was.
  gameflag[5] = 9;
  EXPECT_EQ(LoadGameFlag("save/config"), -1);
  EXPECT_EQ(gameflag[5], 9);
  main_init_config();
  EXPECT_EQ(gameflag[SAVE_DIFFICULTY], 1);
  EXPECT_EQ(gameflag[SAVE_START_VOLUME], 59);
  EXPECT_EQ(SaveGameFlag("save/config"), -1);
  EXPECT_TRUE(std::filesystem::is_directory("save/config"));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator("save")) {
    (void)e;
    ++files;
  }
  // The directory itself is the one entry, so the failed save left no temporary file behind.
  EXPECT_EQ(files, 1);
}

TEST_F(SaveTest, MissingFileOrDirectory) {
  gameflag[5] = 9;
  EXPECT_EQ(LoadGameFlag("save/none"), -1);
  EXPECT_EQ(gameflag[5], 9);
  // Saving does not create a missing folder; it fails, and the array keeps its values.
  EXPECT_EQ(SaveGameFlag("nodir/config"), -1);
  EXPECT_EQ(gameflag[5], 9);
  EXPECT_FALSE(std::filesystem::exists("nodir"));
}

// A write that fails part-way leaves the previous file whole and no stray
// temporary file beside it.
TEST_F(SaveTest, FailedWriteKeepsPreviousFile) {
  gameflag[10] = 1234;
  ASSERT_EQ(SaveGameFlag("save/config"), 0);
  std::string before = ReadWholeFile("save/config");

  gameflag[10] = 999;
  struct rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  struct rlimit small = old_limit;
  // Below the 4096 bytes of the settings file, so the write breaks off part-way. Only the soft
  // limit is lowered, because a process without privileges could not raise the hard one again.
  small.rlim_cur = 1000;  // files may not grow past 1000 bytes
  // The default action of SIGXFSZ ends the process; ignored, the write past the limit returns an
  // error that SaveGameFlag can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  int rc = SaveGameFlag("save/config");
  // Put back before any check, since the limit covers the whole process and would also hit files
  // the test runner writes.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(rc, -1);
  EXPECT_EQ(ReadWholeFile("save/config"), before);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator("save")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
  // The value that could not be saved stays in memory, so a later save can still write it.
  EXPECT_EQ(gameflag[10], 999);
}

TEST_F(SaveTest, SlotAccessAndWrap) {
  SetSaveDate(207, 41);
  EXPECT_EQ(AddSaveDate(207, 1), 42);
  EXPECT_EQ(GetSaveDate(207), 42);
  SetSaveDate(209, INT_MAX);
  // The sum must wrap round. Signed overflow is undefined in C++, so a plain int addition in
  // AddSaveDate would not guarantee this.
  EXPECT_EQ(AddSaveDate(209, 1), INT_MIN);
  SetSaveDate(210, INT_MIN);
  EXPECT_EQ(AddSaveDate(210, -1), INT_MAX);
  EXPECT_EQ(AddSaveDate(211, -5), -5);
}

TEST_F(SaveTest, GetConfigCases) {
  const std::string longx(300, 'x');
  // Lengths for a reader that takes long lines in pieces of 255 characters: 254 and the D of
  // DebugKey fill the first piece and split the key, while 247 and the whole key fill it and leave
  // the equals sign to the next.
  const std::string pad254(254, 'y');
  struct Case {
    const char* name;
    std::string text;
    const char* key;
    int want;
  };
  // The first line holding the key decides, and its value is the digits right after the first
  // equals sign on that line, so a=5 before the key gives 5. A blank, a sign or a letter there
  // gives 0, and a number too large gives INT_MAX. The binary row passes its length, 18, to keep
  // the zero bytes in the string; the zero before DebugKey=8 ends the line for a C string search,
  // so the later line gives 2.
  const Case cases[] = {
      {"plain", "DebugMuteki=1\n", "DebugMuteki", 1},
      {"blank before digit", "DebugMuteki= 1\n", "DebugMuteki", 0},
      {"digits then letters", "DebugKey=12ab\n", "DebugKey", 12},
      {"minus sign", "DebugKey=-3\n", "DebugKey", 0},
      {"end of line", "DebugKey=\n", "DebugKey", 0},
      {"no equals", "DebugKey 5\n", "DebugKey", 0},
      {"first line decides", "DebugKey=3\nDebugKey=4\n", "DebugKey", 3},
      {"first line without digit decides", "DebugKey=x\nDebugKey=4\n", "DebugKey", 0},
      {"part of a longer word", "MyDebugKeyX=7\n", "DebugKey", 7},
      {"equals before the key", "a=5 DebugKey=6\n", "DebugKey", 5},
      {"case sensitive", "debugkey=5\n", "DebugKey", 0},
      {"key missing", "DebugDisp=1\n", "DebugKey", 0},
      {"other keys first", "DebugDisp=1\nDebugMuteki=2\nDebugKey=3\n", "DebugKey", 3},
      {"hex not read", "DebugKey=0x10\n", "DebugKey", 0},
      {"no newline at end", "DebugKey=9", "DebugKey", 9},
      {"key after a long line", longx + "\nDebugKey=4\n", "DebugKey", 4},
      {"key in a later piece of a long line", longx + "DebugKey=4\n", "DebugKey", 4},
      {"key cut by the piece boundary", pad254 + "DebugKey=4\n", "DebugKey", 0},
      {"equals in the next piece", pad254.substr(0, 247) + "DebugKey" + "=4\n", "DebugKey", 0},
      {"huge number", "DebugKey=99999999999999999999\n", "DebugKey", INT_MAX},
      {"largest int", "DebugKey=2147483647\n", "DebugKey", INT_MAX},
      {"binary junk", std::string("\x01\xff\0DebugKey=8\n\x80\x00=", 18) + "\nDebugKey=2\n",
       "DebugKey", 2},
      {"empty file", "", "DebugKey", 0},
  };
  for (const Case& c : cases) {
    PutFile("debug.txt", c.text);
    EXPECT_EQ(GetConfig("debug.txt", c.key), c.want) << c.name;
  }
  EXPECT_EQ(GetConfig("missing.txt", "DebugKey"), 0);
}

TEST_F(SaveTest, DebugSwitchesAtStartUp) {
  // Three different values, so that a switch read into the wrong variable shows.
  PutFile("debug.txt", "DebugDisp=1\nDebugMuteki=2\nDebugKey=3\n");
  main_init_config();
  EXPECT_EQ(g_DebugDisp, 1);
  EXPECT_EQ(g_DebugMuteki, 2);
  EXPECT_EQ(g_DebugKey, 3);
}

}  // namespace
