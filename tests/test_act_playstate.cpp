// The one list of the play state: it names every file-scope variable of the
// play scene, and a game reset or put back from it plays on as the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "act/act.h"
#include "act/playstate.h"
#include "headless/replay.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "support/act_support.h"

namespace {

// The objects of the play scene in the game library: one per source file of
// src/act, as CMake names the archive's members.
std::set<std::string> PlaySceneObjects() {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(TESSAROON_SOURCE_DIR "/src/act"))
    if (e.path().extension() == ".cpp") out.insert(e.path().filename().string() + ".o");
  return out;
}

// Data symbols (initialised, zeroed, small, weak or unique objects) defined
// by those objects, with C++ names. Symbols the compiler or a sanitizer makes
// for itself begin with an underscore pair or a dot and are left out.
std::set<std::string> PlaySceneVariables() {
  const std::set<std::string> objects = PlaySceneObjects();
  const std::string cmd = std::string("\"") + TESSAROON_NM + "\" -A -C --defined-only \"" +
                          TESSAROON_CORE_LIB + "\" 2>/dev/null";
  std::set<std::string> names;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return names;
  char line[4096];
  while (fgets(line, sizeof(line), p)) {
    // archive:member:value type name
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    const size_t lib = s.find(".a:");
    if (lib == std::string::npos) continue;
    const size_t member_end = s.find(':', lib + 3);
    if (member_end == std::string::npos) continue;
    const std::string member = s.substr(lib + 3, member_end - lib - 3);
    if (!objects.count(member)) continue;
    const std::string rest = s.substr(member_end + 1);
    const size_t sp = rest.find(' ');
    if (sp == std::string::npos || sp + 3 > rest.size()) continue;
    const char type = rest[sp + 1];
    const std::string name = rest.substr(sp + 3);
    if (std::string("bBdDsSgGuvV").find(type) == std::string::npos) continue;
    if (name.rfind("__", 0) == 0 || name.rfind(".", 0) == 0 || name.rfind("_GLOBAL", 0) == 0)
      continue;
    if (name.rfind("guard variable for ", 0) == 0) continue;
    names.insert(name);
  }
  pclose(p);
  return names;
}

TEST(PlayStateList, NamesEveryVariableOfThePlayScene) {
#ifdef TESSAROON_CORE_LTO
  GTEST_SKIP() << "the library holds link-time code, whose symbol table leaves out file statics";
#endif
  const std::set<std::string> found = PlaySceneVariables();
  std::set<std::string> listed;
  for (int i = 0; i < PLAY_STATE_NUM; ++i) listed.insert(g_PlayState[i].name);
  for (int i = 0; i < PLAY_SCRATCH_NUM; ++i) listed.insert(g_PlayScratch[i]);
  ASSERT_EQ(listed.size(), static_cast<size_t>(PLAY_STATE_NUM + PLAY_SCRATCH_NUM))
      << "a name is listed twice";
  // The two lists themselves.
  listed.insert("g_PlayState");
  listed.insert("g_PlayScratch");
  for (const std::string& name : found)
    EXPECT_TRUE(listed.count(name)) << name
                                    << " is a variable of src/act that outlives a frame: add it to "
                                       "g_PlayState, or to g_PlayScratch with the reason";
  // And nothing is listed that the play scene no longer has.
  for (const std::string& name : listed) EXPECT_TRUE(found.count(name)) << name;
}

TEST(PlayStateList, EntriesDoNotOverlap) {
  for (int i = 0; i < PLAY_STATE_NUM; ++i)
    for (int j = i + 1; j < PLAY_STATE_NUM; ++j) {
      const char* a = static_cast<const char*>(g_PlayState[i].addr);
      const char* b = static_cast<const char*>(g_PlayState[j].addr);
      EXPECT_TRUE(a + g_PlayState[i].size <= b || b + g_PlayState[j].size <= a)
          << g_PlayState[i].name << " and " << g_PlayState[j].name;
    }
}

// Busy play: moving, firing and now and then the mandara, so that enemies,
// shots, effects and items fill the pools.
unsigned Pilot(int frame) {
  unsigned b = TK_Z;
  b |= (frame / 40) % 2 ? TK_UP : TK_DOWN;
  if (frame % 150 == 100) b |= TK_X;
  return b;
}

// The digests after each of frames frames from frame from on; the input of
// the frame before is sampled first, so that pushes are seen alike.
std::vector<uint64_t> Digests(int from, int frames) {
  std::vector<uint64_t> out;
  if (from > 0) ActTestInput(Pilot(from - 1));
  for (int f = from; f < from + frames; ++f) {
    ActTestFrame(Pilot(f));
    out.push_back(PlayStateDigest());
  }
  return out;
}

using PlayState = ActTest;

// A game played for a while and then reset plays exactly as a fresh one: the
// reset clears everything a game carries over.
TEST_F(PlayState, ARestartedGamePlaysAsAFreshOne) {
  const std::vector<uint64_t> fresh = Digests(0, 300);
  ActTestReset(DIFF_NORMAL);
  Digests(0, 1200);
  ActTestReset(DIFF_NORMAL);
  EXPECT_EQ(Digests(0, 300), fresh);
}

// A game put back from a snapshot plays on exactly as it did from there.
TEST_F(PlayState, AGamePutBackFromASnapshotPlaysOnTheSame) {
  g_DebugMuteki = 1;  // the game goes on instead of ending
  Digests(0, 900);
  std::vector<unsigned char> saved(play_state_size());
  save_play_state(saved.data());
  const uint32_t rand = funcRandGetState();
  // The statistics the digest reads go on counting in the settings.
  std::vector<int> settings(gameflag, gameflag + GAMEFLAG_NUM);
  const std::vector<uint64_t> first = Digests(900, 400);
  load_play_state(saved.data());
  funcRandSetState(rand);
  std::copy(settings.begin(), settings.end(), gameflag);
  EXPECT_EQ(Digests(900, 400), first);
}

}  // namespace
