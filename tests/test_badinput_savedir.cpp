// The save directory in every bad state, and a process killed while saving:
// the game never crashes, a missing "save" is made at exit, and a settings
// file that cannot be replaced survives whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "frame/scene.h"
#include "headless/runner.h"
#include "save/gameflag.h"
#include "save/savedir.h"
#include "support/badinput_support.h"

namespace fs = std::filesystem;

namespace {

// A settings file with something worth keeping in it.
std::string KeptImage() {
  std::string img = BadDefaultImage();
  BadSetSlot(&img, SAVE_HISCORE_EASY + 1, 987654);
  BadSetSlot(&img, SAVE_PLAYER_SHOT, 4321);
  BadSetSlot(&img, SAVE_PLAY_HOURS, 12);
  return img;
}

// Files of the player's own next to the settings file, with names close to
// those of the save's temporary files: never touched.
const char* const kPlayersFiles[] = {"config.backup", "config.old123", "config.2024v1",
                                     "config.ABCDEF", "config.Ab3dE9", ".config.Ab3dE9"};

bool IsPlayersFile(const std::string& name) {
  for (const char* f : kPlayersFiles)
    if (name == f) return true;
  return false;
}

// Files next to the settings file that are neither it nor the player's own.
int StrayFiles() {
  int n = 0;
  std::error_code ec;
  if (!fs::is_directory("save", ec)) return 0;
  for (const auto& e : fs::directory_iterator("save", ec)) {
    std::string name = e.path().filename().string();
    if (name != "config" && !IsPlayersFile(name)) ++n;
  }
  return n;
}

enum Expect {
  WRITTEN,             // save/config holds this run's settings
  KEPT_CONFIG,         // save/config is the old file, byte for byte
  KEPT_SAVE,           // "save" is still the regular file it was
  KEPT_DIR,            // save/config is still a directory with its content
  NOT_SAVED,           // the game said it will not save, and save/config is the old file
  PLAYERS_FILES_KEPT,  // WRITTEN, and the player's own files are all still there
};

struct SaveDirCase {
  const char* name;
  void (*prepare)();
  bool needs_binding_modes;  // only meaningful where mode bits keep the user out
  rlim_t file_size_limit;    // 0 for none
  Expect expect;
};

void PrintTo(const SaveDirCase& c, std::ostream* os) {
  *os << c.name;
}

const SaveDirCase kCases[] = {
    {"save_missing", [] { RemovePath("save"); }, false, 0, WRITTEN},
    {"save_read_only",
     [] {
       PutFile("save/config", KeptImage());
       chmod("save", 0555);
     },
     true, 0, KEPT_CONFIG},
    {"save_is_a_regular_file", [] { PutFile("save", "not a directory"); }, false, 0, KEPT_SAVE},
    {"config_is_a_directory",
     [] {
       PutDir("save/config");
       PutFile("save/config/inside", "x");
     },
     false, 0, KEPT_DIR},
    // The new file cannot grow past 4000 bytes, so its write fails part-way.
    {"write_fails_part_way", [] { PutFile("save/config", KeptImage()); }, false, 4000, KEPT_CONFIG},
    {"write_fails_at_once", [] { PutFile("save/config", KeptImage()); }, false, 1, KEPT_CONFIG},
    // The player's own files beside two temporary files of killed saves.
    {"players_files_beside_stale_temporaries",
     [] {
       for (const char* f : kPlayersFiles) PutFile(std::string("save/") + f, f);
       PutFile("save/.tessaroon-save-config.Zz09aB", "partial");
       PutFile("save/.tessaroon-save-config.AAAAAA", "");
     },
     false, 0, PLAYERS_FILES_KEPT},
    // Writable but not readable: the folder cannot be opened to lock it.
    {"save_unreadable",
     [] {
       PutFile("save/config", KeptImage());
       chmod("save", 0333);
     },
     true, 0, NOT_SAVED},
};

// The game in a child process, so a crash shows as a signal and a file-size
// limit stays with it. Exit status: 0 ran through the game, 2 did not start,
// 3 never reached the game.
int RunChildGame(rlim_t file_size_limit) {
  pid_t pid = fork();
  if (pid == 0) {
    if (file_size_limit) {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim = {file_size_limit, file_size_limit};
      setrlimit(RLIMIT_FSIZE, &lim);
    }
    if (!freopen("stderr.txt", "w", stderr)) _exit(2);
    setvbuf(stderr, nullptr, _IONBF, 0);
    // The game's own start and end around the folder: lock, save, unlock.
    LockSaveDir();
    if (HeadlessOpen(1, 32) != 0) _exit(2);
    BadWalk w = BadRunWalk(220, 0);
    HeadlessClose(0);
    main_save_config();
    UnlockSaveDir();
    _exit((w.scenes & (1u << SCENE_ACT)) ? 0 : 3);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

class BadInputSaveDir : public ::testing::TestWithParam<SaveDirCase> {};

TEST_P(BadInputSaveDir, GameEndsNormallyAndNothingIsLost) {
  const SaveDirCase& c = GetParam();
  if (c.needs_binding_modes && !BadModesBind()) GTEST_SKIP() << "mode bits do not bind this user";
  Sandbox d(true, Sandbox::ASSET_FILES);
  if (!d.has_assets) GTEST_SKIP() << "generated assets missing";
  c.prepare();

  int status = RunChildGame(c.file_size_limit);
  ASSERT_TRUE(WIFEXITED(status)) << "the game died of signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  chmod("save", 0755);
  const std::string err = ReadWholeFile("stderr.txt");

  switch (c.expect) {
    case WRITTEN:
    case PLAYERS_FILES_KEPT: {
      std::string out = ReadWholeFile("save/config");
      ASSERT_EQ(out.size(), (size_t)GAMEFLAG_FILE_SIZE);
      EXPECT_GT(BadSlot(out, SAVE_PLAYER_SHOT), 0) << "this run's statistics are missing";
      EXPECT_EQ(BadSlot(out, SAVE_DIFFICULTY), 1);
      break;
    }
    case KEPT_CONFIG:
      EXPECT_EQ(ReadWholeFile("save/config"), KeptImage()) << "the old settings file was damaged";
      break;
    case KEPT_SAVE:
      EXPECT_TRUE(fs::is_regular_file("save"));
      EXPECT_EQ(ReadWholeFile("save"), "not a directory");
      break;
    case KEPT_DIR:
      EXPECT_TRUE(fs::is_directory("save/config"));
      EXPECT_EQ(ReadWholeFile("save/config/inside"), "x");
      break;
    case NOT_SAVED:
      EXPECT_EQ(ReadWholeFile("save/config"), KeptImage()) << "saved without the folder's lock";
      EXPECT_NE(err.find("will not save"), std::string::npos) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      break;
  }
  if (c.expect == PLAYERS_FILES_KEPT) {
    for (const char* f : kPlayersFiles)
      EXPECT_EQ(ReadWholeFile(std::string("save/") + f), f) << f << " was removed or changed";
  }
  EXPECT_EQ(StrayFiles(), 0) << "temporary files left in save/";
}

std::string CaseName(const ::testing::TestParamInfo<SaveDirCase>& i) {
  return i.param.name;
}
INSTANTIATE_TEST_SUITE_P(Damaged, BadInputSaveDir, ::testing::ValuesIn(kCases), CaseName);

// ---- Killed while saving ----------------------------------------------------------

// Generation g of the settings a saving process writes: every slot differs
// and depends on g.
int32_t PatternSlot(uint32_t g, int slot) {
  return (int32_t)(g * 2654435761u + (uint32_t)slot * 40503u);
}

// The generation a file holds, or -1 when it is not one whole generation.
int64_t GenerationOf(const std::string& file) {
  if (file.size() != (size_t)GAMEFLAG_FILE_SIZE) return -1;
  const uint32_t g = (uint32_t)BadSlot(file, 0) * 244002641u;  // the inverse of 2654435761 mod 2^32
  for (int s = 0; s < GAMEFLAG_NUM; ++s) {
    if (BadSlot(file, s) != PatternSlot(g, s)) return -1;
  }
  return g;
}

// Saves generation after generation until killed.
[[noreturn]] void SaveForever(uint32_t first) {
  for (uint32_t g = first;; ++g) {
    for (int s = 0; s < GAMEFLAG_NUM; ++s) gameflag[s] = PatternSlot(g, s);
    SaveGameFlag("save/config");
  }
}

TEST(BadInputKilledWhileSaving, FileIsAlwaysOneWholeGeneration) {
  Sandbox d(true, Sandbox::ASSET_FILES);
  for (int s = 0; s < GAMEFLAG_NUM; ++s) gameflag[s] = PatternSlot(1, s);
  ASSERT_EQ(SaveGameFlag("save/config"), 0);
  // A stale temporary file from some earlier crash is in the way too.
  PutFile("save/config.AAAAAA", BadJunk(100, 5));

  std::mt19937 rng(4242);
  int64_t last = 1;
  int advanced = 0;
  const int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    const uint32_t first = 1000u * (uint32_t)(round + 1);
    pid_t pid = fork();
    if (pid == 0) SaveForever(first);
    ASSERT_GT(pid, 0);
    usleep(200 + rng() % 15000);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    int64_t g = GenerationOf(ReadWholeFile("save/config"));
    ASSERT_NE(g, -1) << "round " << round << ": save/config is truncated or mixed";
    ASSERT_TRUE(g == last || (g >= first && g < first + 1000u))
        << "round " << round << ": generation " << g << " is neither the previous " << last
        << " nor one of this round's";
    if (g != last) ++advanced;
    last = g;
  }
  EXPECT_GT(advanced, 0) << "no save ever completed; the kills tested nothing";

  // The next start reads the last whole generation despite the left-overs.
  // The pattern's key map 0, volumes, clock and the like are nothing the game
  // can use, so those slots read as the start-up mends them.
  for (int s = 0; s < GAMEFLAG_NUM; ++s) gameflag[s] = PatternSlot((uint32_t)last, s);
  MendGameFlag();
  gameflag[SAVE_FIXED121] = 50;
  const std::vector<int> want(gameflag, gameflag + GAMEFLAG_NUM);
  ResetGameFlag();
  main_init_config();
  for (int s = 0; s < GAMEFLAG_NUM; ++s) ASSERT_EQ(gameflag[s], want[s]) << "slot " << s;
  for (int s = 0; s < GAMEFLAG_NUM; ++s) gameflag[s] = PatternSlot(7, s);
  EXPECT_EQ(SaveGameFlag("save/config"), 0);
  EXPECT_EQ(GenerationOf(ReadWholeFile("save/config")), 7);
  std::printf("left-over temporary files after %d kills: %d\n", kRounds, StrayFiles());
  ResetGameFlag();
}

}  // namespace
