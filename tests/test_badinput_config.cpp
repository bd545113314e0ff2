// Damaged settings files: every awkward size and content, a directory, a
// symlink loop and an unreadable file in place of "save/config". Each case
// starts the game, walks it through every scene and shuts down with saving;
// the file written back must be whole and keep what it should. Slots the
// file does not hold whole and values the game cannot use (a key map 0 that
// cannot drive the game among them) take the first run's; the game plays
// with sound whatever the file held.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

#include "frame/scene.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"
#include "support/badinput_support.h"

namespace {

enum Kind { FILE_BYTES, DIRECTORY, SYMLINK_LOOP, UNREADABLE };

// A well-used settings file: defaults, scores, statistics, a play time and
// a recognisable value in every slot the game does not use.
std::string RichImage() {
  std::string img = BadDefaultImage();
  for (int s = 0; s < GAMEFLAG_NUM; ++s) {
    if (s >= 300) BadSetSlot(&img, s, s * 7 - 3000);
  }
  BadSetSlot(&img, SAVE_DIFFICULTY, 2);
  for (int d = 0; d < 4; ++d) BadSetSlot(&img, SAVE_HISCORE_EASY + d, 1111 * (d + 1));
  for (int s = SAVE_ENEMY_BULLET; s <= SAVE_GAMEOVER; ++s) BadSetSlot(&img, s, s - 195);
  BadSetSlot(&img, SAVE_PLAY_SECONDS, 3);
  BadSetSlot(&img, SAVE_PLAY_MINUTES, 2);
  BadSetSlot(&img, SAVE_PLAY_HOURS, 1);
  return img;
}

std::string Prefix(size_t n) {
  return RichImage().substr(0, n);
}
std::string Extended(size_t n) {
  return RichImage() + BadJunk(n - GAMEFLAG_FILE_SIZE, 77);
}
std::string WithSlots(std::initializer_list<std::pair<int, int32_t>> slots) {
  std::string img = RichImage();
  for (const auto& s : slots) BadSetSlot(&img, s.first, s.second);
  return img;
}

struct ConfigCase {
  const char* name;
  Kind kind;
  std::string bytes;  // the file, for FILE_BYTES
  bool keymap_reset;  // key map 0 of the file is unusable and gets the defaults
};

void PrintTo(const ConfigCase& c, std::ostream* os) {
  *os << c.name;
}

const ConfigCase kCases[] = {
    {"size_0", FILE_BYTES, Prefix(0), true},
    {"size_1", FILE_BYTES, Prefix(1), true},
    {"size_3", FILE_BYTES, Prefix(3), true},
    {"size_100", FILE_BYTES, Prefix(100), false},
    {"size_4095", FILE_BYTES, Prefix(4095), false},
    {"size_4096", FILE_BYTES, Prefix(4096), false},
    {"size_4097", FILE_BYTES, Extended(4097), false},
    {"size_8192", FILE_BYTES, Extended(8192), false},
    {"random_bytes", FILE_BYTES, BadJunk(4096, 12345), true},
    {"all_ff", FILE_BYTES, std::string(4096, '\xff'), true},
    {"text_file", FILE_BYTES, "DebugDisp=1\nhello\r\n", true},
    {"difficulty_7", FILE_BYTES, WithSlots({{SAVE_DIFFICULTY, 7}}), false},
    {"difficulty_minus_1", FILE_BYTES, WithSlots({{SAVE_DIFFICULTY, -1}}), false},
    {"difficulty_int_min", FILE_BYTES, WithSlots({{SAVE_DIFFICULTY, INT_MIN}}), false},
    // Left, focus and two pad buttons answer to no key event at all.
    {"keymap_out_of_range", FILE_BYTES,
     WithSlots({{SAVE_KEYMAP0 + 2, 20},
                {SAVE_KEYMAP0 + 6, -1},
                {SAVE_KEYMAP0 + 8, 1000},
                {SAVE_KEYMAP0 + 11, INT_MIN}}),
     true},
    // Focus on X beside the mandara: the player's own remapping, kept.
    {"keymap_focus_on_x", FILE_BYTES, WithSlots({{SAVE_KEYMAP0 + 6, 15}}), false},
    // Left on the up key: the player could no longer steer.
    {"keymap_two_directions_on_one_key", FILE_BYTES, WithSlots({{SAVE_KEYMAP0 + 2, 0}}), true},
    // The pad's extra buttons moved around, two of them onto events nothing
    // holds: still a usable map, kept as it is.
    {"keymap_remapped", FILE_BYTES,
     WithSlots({{SAVE_KEYMAP0 + 8, 1},
                {SAVE_KEYMAP0 + 9, 18},
                {SAVE_KEYMAP0 + 10, 10},
                {SAVE_KEYMAP0 + 11, 11}}),
     false},
    {"play_time_at_the_wrap", FILE_BYTES,
     WithSlots({{SAVE_PLAY_FRAMES, 59},
                {SAVE_PLAY_SECONDS, 59},
                {SAVE_PLAY_MINUTES, 59},
                {SAVE_PLAY_HOURS, 999}}),
     false},
    {"play_time_out_of_range", FILE_BYTES,
     WithSlots({{SAVE_PLAY_FRAMES, 1000},
                {SAVE_PLAY_SECONDS, -7},
                {SAVE_PLAY_MINUTES, INT_MAX},
                {SAVE_PLAY_HOURS, INT_MIN}}),
     false},
    {"scores_at_int_max", FILE_BYTES,
     WithSlots({{201, INT_MAX},
                {202, INT_MAX},
                {203, INT_MAX},
                {204, INT_MAX},
                {205, INT_MAX},
                {206, INT_MAX},
                {207, INT_MAX},
                {208, INT_MAX},
                {209, INT_MAX},
                {210, INT_MAX},
                {212, INT_MAX},
                {213, INT_MAX},
                {214, INT_MAX},
                {215, INT_MAX}}),
     false},
    {"scores_negative", FILE_BYTES,
     WithSlots({{201, INT_MIN}, {202, -1}, {205, INT_MIN}, {207, -5}, {209, INT_MIN}}), false},
    {"volumes_int_max", FILE_BYTES,
     WithSlots({{SAVE_VOLUME, INT_MAX}, {SAVE_START_VOLUME, INT_MAX}}), false},
    {"volumes_int_min", FILE_BYTES,
     WithSlots({{SAVE_VOLUME, INT_MIN}, {SAVE_START_VOLUME, INT_MIN}}), false},
    {"volumes_far_above", FILE_BYTES, WithSlots({{SAVE_VOLUME, 1000}, {SAVE_START_VOLUME, 100000}}),
     false},
    {"size_209_cuts_the_volume", FILE_BYTES, Prefix(209), false},
    {"size_241_cuts_the_start_volume", FILE_BYTES, Prefix(241), false},
    {"window_scale_3", FILE_BYTES, WithSlots({{SAVE_WINDOW_SCALE, 3}}), false},
    {"volume_129_start_volume_minus_1", FILE_BYTES,
     WithSlots({{SAVE_VOLUME, 129}, {SAVE_START_VOLUME, -1}}), false},
    {"volumes_at_the_edges", FILE_BYTES, WithSlots({{SAVE_VOLUME, 0}, {SAVE_START_VOLUME, 128}}),
     false},
    {"difficulty_4", FILE_BYTES, WithSlots({{SAVE_DIFFICULTY, 4}}), false},
    {"hiscores_negative", FILE_BYTES,
     WithSlots({{201, -1}, {202, INT_MIN}, {203, -100}, {204, -2}}), false},
    {"directory", DIRECTORY, "", false},
    {"symlink_loop", SYMLINK_LOOP, "", false},
    {"unreadable", UNREADABLE, "", false},
};

// The volume keys' rule: a push moves the volume in effect (slot 60, held to
// 0..128) by 10, held to 0..128.
int32_t VolumeAfter(int32_t v, int delta) {
  int64_t w = (int64_t)(v > 128 ? 128 : (v < 0 ? 0 : v)) + delta;
  return (int32_t)(w > 128 ? 128 : (w < 0 ? 0 : w));
}

bool InRange(int32_t v, int32_t lo, int32_t hi) {
  return v >= lo && v <= hi;
}

// The slots the game reads, the values it can use there, and the first
// run's value that takes the place of any other (the window scale gets 1,
// which the command line then sets anyway).
struct SlotUse {
  int slot;
  int32_t lo, hi, fallback;
};
const SlotUse kSlotUses[] = {
    {SAVE_VOLUME, 0, 128, 128},    {SAVE_START_VOLUME, 0, 128, 59},
    {SAVE_PLAY_FRAMES, 0, 59, 0},  {SAVE_PLAY_SECONDS, 0, 59, 0},
    {SAVE_PLAY_MINUTES, 0, 59, 0}, {SAVE_PLAY_HOURS, 0, 999, 0},
    {SAVE_WINDOW_SCALE, 1, 2, 1},  {SAVE_DIFFICULTY, 0, 3, 1},
    {201, 0, INT_MAX, 0},          {202, 0, INT_MAX, 0},
    {203, 0, INT_MAX, 0},          {204, 0, INT_MAX, 0},
    {205, 0, INT_MAX, 0},          {206, 0, INT_MAX, 0},
    {207, 0, INT_MAX, 0},          {208, 0, INT_MAX, 0},
    {209, 0, INT_MAX, 0},          {210, 0, INT_MAX, 0},
    {212, 0, INT_MAX, 0},          {213, 0, INT_MAX, 0},
    {214, 0, INT_MAX, 0},          {215, 0, INT_MAX, 0},
};

// The play clock after n frames, from a time whose slots are all in range.
void ClockAfter(int32_t t[4], int n) {
  for (int i = 0; i < n; ++i) {
    if (t[0] < 59) {
      ++t[0];
      continue;
    }
    t[0] = 0;
    if (t[1] < 59) {
      ++t[1];
      continue;
    }
    t[1] = 0;
    if (t[2] < 59) {
      ++t[2];
      continue;
    }
    t[2] = 0;
    if (t[3] < 999) ++t[3];
  }
}

// Slots the walk itself changes: volume, clock, window scale, difficulty,
// the fixed slot, scores and statistics.
bool Changed(int s) {
  return s == SAVE_VOLUME || s == SAVE_START_VOLUME ||
         (s >= SAVE_PLAY_FRAMES && s <= SAVE_PLAY_HOURS) || s == SAVE_WINDOW_SCALE ||
         s == SAVE_DIFFICULTY || s == SAVE_FIXED121 ||
         (s >= SAVE_HISCORE_EASY && s <= SAVE_GAMEOVER);
}

// Left-overs of an interrupted or refused save next to the settings file.
int StrayFiles() {
  int n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("save", ec)) {
    if (e.path().filename() != "config") ++n;
  }
  return n;
}

class BadInputConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(BadInputConfig, RunsAndSavesWhatItShould) {
  const ConfigCase& c = GetParam();
  Sandbox d(true, Sandbox::ASSET_FILES);
  if (!d.has_assets) GTEST_SKIP() << "generated assets missing";
  if (c.kind == UNREADABLE && !BadModesBind()) GTEST_SKIP() << "mode bits do not bind this user";

  // What the game should hold after start-up: the file's whole slots over
  // the first run's, each value the game cannot use replaced by the first
  // run's; or the defaults when the path does not read as a file.
  std::string loaded = BadDefaultImage();
  switch (c.kind) {
    case FILE_BYTES:
      PutFile("save/config", c.bytes);
      loaded = c.bytes.substr(0, std::min(c.bytes.size(), (size_t)GAMEFLAG_FILE_SIZE) / 4 * 4);
      loaded += BadDefaultImage().substr(loaded.size());
      for (const SlotUse& u : kSlotUses) {
        if (!InRange(BadSlot(loaded, u.slot), u.lo, u.hi)) BadSetSlot(&loaded, u.slot, u.fallback);
      }
      if (c.keymap_reset) {
        const std::string def = BadDefaultImage();
        for (int k = 0; k < 12; ++k)
          BadSetSlot(&loaded, SAVE_KEYMAP0 + k, BadSlot(def, SAVE_KEYMAP0 + k));
      }
      break;
    case DIRECTORY:
      PutDir("save/config");
      break;
    case SYMLINK_LOOP:
      ASSERT_EQ(symlink("config", "save/config"), 0);
      break;
    case UNREADABLE:
      PutFile("save/config", RichImage());
      chmod("save/config", 0);
      break;
  }

  ASSERT_EQ(HeadlessOpen(1, 32), 0);
  // The game plays with sound, at the volume it kept or the first run's.
  EXPECT_EQ(sound_use, 1) << "the sound is off";
  EXPECT_EQ(play_sevol, BadSlot(loaded, SAVE_START_VOLUME)) << "the start volume in effect";
  for (int s = 0; s < GAMEFLAG_NUM; ++s) {
    if (s == SAVE_WINDOW_SCALE || s == SAVE_FIXED121) continue;
    if (gameflag[s] != BadSlot(loaded, s)) {
      ADD_FAILURE() << "slot " << s << " is " << gameflag[s] << " after start-up, not "
                    << BadSlot(loaded, s);
      break;
    }
  }
  EXPECT_EQ(gameflag[SAVE_FIXED121], 50);

  BadWalk w = BadRunWalk(1000, 1);
  HeadlessClose(1);

  EXPECT_EQ(w.keymap_faults, 0) << "an out-of-range key-map entry read as a key";
  EXPECT_EQ(w.ended, 1) << "the walk did not end through EXIT; scenes seen " << w.scenes
                        << " frames " << w.frames;
  for (int s : {SCENE_LOGO, SCENE_TITLE, SCENE_ACT, SCENE_OPTION, SCENE_CREDITS, SCENE_ENDING}) {
    EXPECT_TRUE(w.scenes & (1u << s)) << "scene " << s << " never reached";
  }
  EXPECT_EQ(StrayFiles(), 0) << "temporary files left in save/";

  if (c.kind == DIRECTORY) {
    EXPECT_TRUE(std::filesystem::is_directory("save/config"))
        << "the directory in the way survives";
    return;
  }
  std::string out = ReadWholeFile("save/config");
  ASSERT_EQ(out.size(), (size_t)GAMEFLAG_FILE_SIZE);

  for (int s = 0; s < GAMEFLAG_NUM; ++s) {
    if (Changed(s)) continue;
    EXPECT_EQ(BadSlot(out, s), BadSlot(loaded, s)) << "slot " << s << " not kept";
  }
  EXPECT_EQ(BadSlot(out, SAVE_FIXED121), 50);
  EXPECT_EQ(BadSlot(out, SAVE_WINDOW_SCALE), 1);
  const int32_t volume = VolumeAfter(VolumeAfter(BadSlot(loaded, SAVE_START_VOLUME), 10), -10);
  EXPECT_EQ(BadSlot(out, SAVE_START_VOLUME), volume)
      << "volume up, then down, from " << BadSlot(loaded, SAVE_START_VOLUME);
  EXPECT_EQ(BadSlot(out, SAVE_VOLUME), volume);
  const int32_t diff = BadSlot(out, SAVE_DIFFICULTY);
  EXPECT_TRUE(diff == BadSlot(loaded, SAVE_DIFFICULTY) || InRange(diff, 0, 3)) << diff;
  for (int s = SAVE_HISCORE_EASY; s < SAVE_HISCORE_EASY + 4; ++s) {
    EXPECT_GE(BadSlot(out, s), BadSlot(loaded, s)) << "high score " << s << " lost";
  }
  for (int s = SAVE_ENEMY_BULLET; s <= SAVE_GAMEOVER; ++s) {
    uint32_t grew = (uint32_t)BadSlot(out, s) - (uint32_t)BadSlot(loaded, s);
    EXPECT_LT(grew, 100000u) << "statistic " << s << " jumped from " << BadSlot(loaded, s);
  }

  int32_t t[4];
  for (int i = 0; i < 4; ++i) t[i] = BadSlot(loaded, SAVE_PLAY_FRAMES + i);
  if (InRange(t[0], 0, 59) && InRange(t[1], 0, 59) && InRange(t[2], 0, 59) &&
      InRange(t[3], 0, 999)) {
    ClockAfter(t, w.frames);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(BadSlot(out, SAVE_PLAY_FRAMES + i), t[i])
          << "play-time slot " << SAVE_PLAY_FRAMES + i;
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<ConfigCase>& i) {
  return i.param.name;
}
INSTANTIATE_TEST_SUITE_P(Damaged, BadInputConfig, ::testing::ValuesIn(kCases), CaseName);

// The clock held at its top: 999 hours stay 999 however long the game runs.
TEST(BadInputPlayClock, StaysAtNineHundredNinetyNineHours) {
  Sandbox d(true, Sandbox::ASSET_FILES);
  std::string img = RichImage();
  BadSetSlot(&img, SAVE_PLAY_FRAMES, 59);
  BadSetSlot(&img, SAVE_PLAY_SECONDS, 59);
  BadSetSlot(&img, SAVE_PLAY_MINUTES, 59);
  BadSetSlot(&img, SAVE_PLAY_HOURS, 999);
  PutFile("save/config", img);
  ASSERT_EQ(HeadlessOpen(1, 32), 0);
  HeadlessRun one = {SCENE_LOGO, 1, nullptr, nullptr, nullptr};
  RunHeadless(one);
  EXPECT_EQ(gameflag[SAVE_PLAY_FRAMES], 0);
  EXPECT_EQ(gameflag[SAVE_PLAY_SECONDS], 0);
  EXPECT_EQ(gameflag[SAVE_PLAY_MINUTES], 0);
  EXPECT_EQ(gameflag[SAVE_PLAY_HOURS], 999);
  // Straight to the next wrap of the hour.
  gameflag[SAVE_PLAY_FRAMES] = 59;
  gameflag[SAVE_PLAY_SECONDS] = 59;
  gameflag[SAVE_PLAY_MINUTES] = 59;
  HeadlessRun more = {-1, 3, nullptr, nullptr, nullptr};
  RunHeadless(more);
  EXPECT_EQ(gameflag[SAVE_PLAY_HOURS], 999);
  EXPECT_EQ(gameflag[SAVE_PLAY_FRAMES], 2);
  HeadlessClose(1);
  std::string out = ReadWholeFile("save/config");
  ASSERT_EQ(out.size(), (size_t)GAMEFLAG_FILE_SIZE);
  EXPECT_EQ(BadSlot(out, SAVE_PLAY_HOURS), 999);
}

}  // namespace
