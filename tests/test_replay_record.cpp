// Every game kept: games played through the real scene loop by a scripted
// player are written to save/replays when they end, replay frame for frame,
// and a best game is kept only when it set the high score.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <string>

#include "act/object.h"
#include "frame/scene.h"
#include "headless/autopilot.h"
#include "headless/replay.h"
#include "headless/runner.h"
#include "platform/notice.h"
#include "replay/record.h"
#include "support/support.h"

namespace {

// A player: Z taps through the logo and the title, the automatic pilot in
// play for `play_frames`, then either the pause menu's RETURN TO TITLE or
// Escape. Z stays held into the first frames of play, as a real press would.
struct Player {
  AutoPilot pilot;
  int play_frames = 300;
  bool quit = false;  // Escape instead of the pause menu
  int in_play = 0;    // frames seen in the play scene
  int games = 0;      // games started
};

const uint32_t kZ = 1u << KEV_OK, kDown = 1u << KEV_DOWN, kV = 1u << KEV_FOURTH,
               kEsc = 1u << KEV_QUIT;

uint32_t PlayerKeys(int frame, Player* p) {
  if (g_scene != SCENE_ACT) {
    p->in_play = 0;
    return (frame / 3) % 2 ? kZ : 0;
  }
  if (p->in_play++ == 0) ++p->games;
  const int t = p->in_play - p->play_frames;
  if (t < 0) return p->in_play < 4 ? kZ | AutoPilotKeys(&p->pilot) : AutoPilotKeys(&p->pilot);
  if (p->quit) return kEsc;
  // Pause, down, down, shot: one key every fourth frame, released between.
  static const uint32_t kMenu[] = {kV, kDown, kDown, kZ};
  return t % 4 == 0 && t / 4 < 4 ? kMenu[t / 4] : 0;
}

// Runs the scene loop until the player has started `games` games and is out
// of play again (or the loop ended), plus a few frames.
struct UntilOut {
  Player* p;
  int games;
  int done_at = -1;
};
void AfterFrame(int frame, void* user) {
  UntilOut* u = static_cast<UntilOut*>(user);
  if (u->done_at < 0 && u->p->games >= u->games && g_scene != SCENE_ACT) u->done_at = frame;
}

class KeptGames : public ::testing::Test {
 protected:
  void SetUp() override {
    box_ = std::make_unique<Sandbox>();
    ASSERT_EQ(HeadlessOpen(1, 32), 0);
    ReplayKeepGames("save/replays");
    s_base = 0;
  }
  void TearDown() override {
    ReplayKeepGames(nullptr);
    HeadlessClose(0);
    box_.reset();
  }
  // Plays until `games` games have ended; the frames run.
  int PlayGames(Player* p, int games) {
    struct Run {
      Player* p;
      UntilOut until;
    };
    static Run run;
    run = {p, {p, games}};
    int total = 0;
    for (int chunk = 0; chunk < 200 && run.until.done_at < 0; ++chunk) {
      struct Both {
        static void In(int f, RawInput* in, void* u) {
          RawInputFromEvents(PlayerKeys(s_base + f, static_cast<Run*>(u)->p), in);
        }
        static void After(int f, void* u) { AfterFrame(s_base + f, &static_cast<Run*>(u)->until); }
      };
      HeadlessRun both = {-1, 60, Both::In, Both::After, &run};
      const int n = RunHeadless(both);
      s_base += n;
      total += n;
      if (n < 60) break;  // the loop ended (a quit)
    }
    // The frame after the game's end writes its files.
    if (g_scene != 0) {
      HeadlessRun both = {-1, 2, nullptr, nullptr, nullptr};
      s_base += RunHeadless(both);
    }
    return total;
  }
  static int s_base;
  std::unique_ptr<Sandbox> box_;
};
int KeptGames::s_base = 0;

bool Exists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

TEST_F(KeptGames, EveryGameIsKeptAndTheBestOnlyWhenItSetTheHighScore) {
  gameflag[SAVE_HISCORE_EASY + 1] = 0;
  Player p;
  PlayGames(&p, 1);  // back to the title through the pause menu
  ASSERT_TRUE(Exists("save/replays/last.rpl"));
  // Returning to the title keeps no high score, so no best game.
  EXPECT_FALSE(Exists("save/replays/best-normal.rpl"));
  Replay first;
  ASSERT_EQ(ReplayRead("save/replays/last.rpl", &first), REPLAY_OK);
  EXPECT_EQ(first.difficulty, 1);
  EXPECT_GT(first.played_at, 0);
  EXPECT_EQ(first.version, ReplayGameVersion());
  EXPECT_NE(first.held_before & kZ, 0u);  // Z still down from the title

  // The second game, quit with Escape: its score is the new high score.
  p.quit = true;
  p.play_frames = 600;
  PlayGames(&p, 2);
  ASSERT_TRUE(Exists("save/replays/best-normal.rpl"));
  const std::string last = ReadWholeFile("save/replays/last.rpl");
  EXPECT_EQ(ReadWholeFile("save/replays/best-normal.rpl"), last);
  Replay second;
  ASSERT_EQ(ReplayRead("save/replays/last.rpl", &second), REPLAY_OK);
  EXPECT_GT(second.final_score, 0);
  EXPECT_NE(second.settings, first.settings);  // the play clock ran on between them

  // Both replay frame for frame, in this process after the games.
  ReplayKeepGames(nullptr);
  std::string why;
  EXPECT_EQ(ReplayVerify(first, &why), -1) << why;
  EXPECT_EQ(ReplayVerify(second, &why), -1) << why;
}

TEST_F(KeptGames, AGameBelowTheHighScoreIsNoBestGame) {
  gameflag[SAVE_HISCORE_EASY + 1] = INT_MAX;
  Player p;
  p.quit = true;
  PlayGames(&p, 1);
  EXPECT_TRUE(Exists("save/replays/last.rpl"));
  EXPECT_FALSE(Exists("save/replays/best-normal.rpl"));
}

TEST_F(KeptGames, OneChangedInputBitFailsAtTheFirstCheckAfterIt) {
  Player p;
  PlayGames(&p, 1);
  Replay r;
  ASSERT_EQ(ReplayRead("save/replays/last.rpl", &r), REPLAY_OK);
  ReplayKeepGames(nullptr);
  const int f = 130;
  ASSERT_GT(static_cast<int>(r.input.size()), 300);
  r.input[f] ^= 1u << KEV_UP;
  std::string why;
  EXPECT_EQ(ReplayVerify(r, &why), 179) << why;  // the digest after frame 180 of the game
  EXPECT_NE(why.find("frame 179"), std::string::npos) << why;
  EXPECT_EQ(why.find("another version"), std::string::npos) << why;
  // The same difference in a replay of another version says so.
  r.version = "0.1";
  EXPECT_EQ(ReplayVerify(r, &why), 179);
  EXPECT_NE(why.find("made by another version of the game (0.1"), std::string::npos) << why;
}

TEST_F(KeptGames, ASaveFolderThatTakesNoReplayLeavesTheSettingsWhole) {
  ASSERT_EQ(SaveGameFlag("save/config"), 0);
  const std::string before = ReadWholeFile("save/config");
  PutFile("save/replays", "not a folder");
  ClearNotices();
  Player p;
  p.quit = true;
  testing::internal::CaptureStderr();
  PlayGames(&p, 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("could not keep the replay of this game as save/replays"), std::string::npos)
      << said;
  ASSERT_NE(NoticeShowing(), nullptr);  // and on the screen
  EXPECT_NE(std::string(NoticeShowing()).find("COULD NOT KEEP THE REPLAY"), std::string::npos)
      << NoticeShowing();
  EXPECT_EQ(ReadWholeFile("save/config"), before);
  EXPECT_EQ(ReadWholeFile("save/replays"), "not a folder");
  // The settings are written as ever at the end.
  EXPECT_EQ(SaveGameFlag("save/config"), 0);
  EXPECT_EQ(ReadWholeFile("save/config").size(), size_t(GAMEFLAG_FILE_SIZE));
}

}  // namespace
