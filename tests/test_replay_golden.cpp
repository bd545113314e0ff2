// Recorded games: every golden replay under tests/replays plays back with the
// same digests and result, and the replay machinery itself catches a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "act/object.h"
#include "headless/autopilot.h"
#include "headless/replay.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "support/support.h"

namespace {

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("replay");
    cwd_ = std::make_unique<ScopedCwd>(dir_);
    ASSERT_EQ(HeadlessOpen(1, 32), 0);
  }
  void TearDown() override {
    HeadlessClose(0);
    cwd_.reset();
    RemoveTree(dir_);
  }
  std::string dir_;
  std::unique_ptr<ScopedCwd> cwd_;
};

std::vector<std::string> GoldenReplays() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e :
       std::filesystem::directory_iterator(TESSAROON_SOURCE_DIR "/tests/replays", ec))
    if (e.path().extension() == ".rpl") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// One test per recorded game, so that they run side by side.
class GoldenReplay : public ReplayTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(GoldenReplay, MatchesFrameForFrame) {
  Replay r;
  ASSERT_EQ(ReplayLoad(&r, GetParam().c_str()), 0) << GetParam();
  std::string why;
  const int misses = g_RecordHintMisses;
  EXPECT_EQ(ReplayVerify(r, &why), -1) << GetParam() << ": " << why;
  // The game ends every record's life through record_freed: the search
  // shortcut never picks another record than a full search would.
  EXPECT_EQ(g_RecordHintMisses, misses) << GetParam();
}

std::string ReplayName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).stem().string();
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenReplay, ::testing::ValuesIn(GoldenReplays()), ReplayName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenReplay);

TEST_F(ReplayTest, RecordingRoundTripsAndReplays) {
  Replay r;
  r.difficulty = 2;
  r.check_every = 30;
  AutoPilot pilot;
  ReplayRecord(&r, 600, AutoPilotReplay, &pilot);
  ASSERT_EQ(r.input.size(), 600u);
  ASSERT_EQ(r.checks.size(), 20u);

  ASSERT_EQ(ReplaySave(r, "game.rpl"), 0);
  Replay back;
  ASSERT_EQ(ReplayLoad(&back, "game.rpl"), 0);
  EXPECT_EQ(back.input, r.input);
  EXPECT_EQ(back.checks, r.checks);
  EXPECT_EQ(back.final_stats, r.final_stats);
  EXPECT_EQ(back.difficulty, 2);

  std::string why;
  EXPECT_EQ(ReplayVerify(back, &why), -1) << why;
}

TEST_F(ReplayTest, ChangedInputNamesTheFirstDifferingCheck) {
  Replay r;
  r.check_every = 10;
  AutoPilot pilot;
  ReplayRecord(&r, 200, AutoPilotReplay, &pilot);
  // Let go of every key from frame 95 on: the game diverges there, and the
  // first check after it (frame 99) is the one reported.
  for (size_t f = 95; f < r.input.size(); ++f) r.input[f] = 0;
  std::string why;
  EXPECT_EQ(ReplayVerify(r, &why), 99) << why;
}

}  // namespace
