// The scene loop through the headless runner: scene switching order, debug
// speed modes, system keys, the play-time clock and quitting.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frame/init.h"
#include "frame/scene.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"
#include "support/frame_support.h"

namespace {

// Every hook call as "<id><E|U|D|L>", and an optional action run inside it.
std::vector<std::string> g_log;
std::function<void(int id, char hook)> g_action;

void Record(int id, char hook) {
  g_log.push_back(std::to_string(id) + hook);
  if (g_action) g_action(id, hook);
}
template <int N>
void Enter() {
  Record(N, 'E');
}
template <int N>
void Update() {
  Record(N, 'U');
}
template <int N>
void Draw() {
  Record(N, 'D');
}
template <int N>
void Leave() {
  Record(N, 'L');
}
template <int N>
constexpr SceneHooks H() {
  return {Enter<N>, Update<N>, Draw<N>, Leave<N>};
}

// Ids 6 and 7 have no scene, as in the game.
const SceneHooks kFake[SCENE_NUM] = {
    {}, H<1>(), H<2>(), H<3>(), H<4>(), H<5>(), {}, {}, H<8>(),
};

using Keys = std::vector<int>;
// Input script: the keys held in each frame; frames past the end hold the last entry.
struct Script {
  std::vector<Keys> frames;
};
void ScriptInput(int frame, RawInput* in, void* user) {
  Script* s = (Script*)user;
  if (s->frames.empty()) return;
  const Keys& k = s->frames[std::min<size_t>(frame, s->frames.size() - 1)];
  for (int key : k) in->key[key] = 1;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_action = nullptr;
    ASSERT_EQ(HeadlessOpen(1, 32), 0);
    g_DebugKey = 0;
  }
  void TearDown() override {
    g_action = nullptr;
    HeadlessClose(0);
  }
  // Runs frames over the recording table; start < 0 keeps the current request.
  int Run(int frames, int start = -1, std::vector<Keys> keys = {}) {
    script.frames = std::move(keys);
    HeadlessRun r{start, frames, ScriptInput, nullptr, &script};
    return RunHeadlessScenes(r, kFake);
  }
  std::vector<std::string> Log() {
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
  }
  using L = std::vector<std::string>;
  Sandbox box{true, Sandbox::NO_ASSETS};
  Script script;
};

TEST_F(SceneTest, FirstFrameEntersLogo) {
  EXPECT_EQ(g_scene, 0);
  EXPECT_EQ(g_scene_req, 5);
  EXPECT_EQ(Run(2), 2);
  EXPECT_EQ(Log(), (L{"5E", "5U", "5D", "5U", "5D"}));
  EXPECT_EQ(GetIntCnt(), 2);
}

TEST_F(SceneTest, SwitchRunsLeaveEnterUpdateDraw) {
  Run(1, 1);
  Log();
  g_action = [](int id, char hook) {
    if (id == 1 && hook == 'U') SetScene(3);
  };
  Run(1);
  g_action = nullptr;
  EXPECT_EQ(Log(), (L{"1U", "1D"}));  // the request waits for the next frame
  Run(1);
  EXPECT_EQ(Log(), (L{"1L", "3E", "3U", "3D"}));
}

TEST_F(SceneTest, LeaveHookRedirects) {
  Run(1, 1);
  Log();
  g_action = [](int id, char hook) {
    if (id == 1 && hook == 'L') SetScene(8);
  };
  SetScene(3);
  Run(1);
  EXPECT_EQ(Log(), (L{"1L", "8E", "8U", "8D"}));
  EXPECT_EQ(g_scene, 8);
}

TEST_F(SceneTest, RequestingTheCurrentSceneDoesNothing) {
  Run(1, 2);
  Log();
  SetScene(2);
  Run(1);
  EXPECT_EQ(Log(), (L{"2U", "2D"}));
}

TEST_F(SceneTest, ReservedAndUnknownIds) {
  Run(1, 1);
  Log();
  SetScene(6);
  EXPECT_EQ(Run(3), 3);  // no hooks, but the loop goes on
  EXPECT_EQ(Log(), (L{"1L"}));
  SetScene(2);
  Run(1);
  EXPECT_EQ(Log(), (L{"2E", "2U", "2D"}));
  SetScene(42);
  EXPECT_EQ(Run(5), 1);  // an unknown id ends the loop like scene 0
  EXPECT_EQ(Log(), (L{"2L"}));
}

TEST_F(SceneTest, SceneZeroEndsAfterThatFrame) {
  Run(1, 1);
  Log();
  SetScene(0);
  int after = -1;
  HeadlessRun r{-1, 10, nullptr, [](int f, void* u) { *(int*)u = f; }, &after};
  EXPECT_EQ(RunHeadlessScenes(r, kFake), 1);
  EXPECT_EQ(after, 0);  // the last frame is still presented
  EXPECT_EQ(Log(), (L{"1L"}));
  EXPECT_EQ(g_scene, 0);
}

TEST_F(SceneTest, FastModeSwitchesWithinTheFrame) {
  Run(1, 1);
  Log();
  int updates = 0;
  g_action = [&updates](int id, char hook) {
    if (id == 1 && hook == 'U' && ++updates == 3) SetScene(4);
  };
  g_DebugKeyStat = 3;
  Run(1);
  EXPECT_EQ(Log(), (L{"1U", "1U", "1U", "1L", "4E", "4U", "4U", "4U", "4U", "4U", "4D"}));
}

TEST_F(SceneTest, HalfSpeedUpdatesOnEvenFrames) {
  Run(1, 1);  // frame counter now 1
  Log();
  g_DebugKeyStat = 2;
  Run(4);
  EXPECT_EQ(Log(), (L{"1D", "1U", "1D", "1D", "1U", "1D"}));
}

TEST_F(SceneTest, FrozenKeepsClockAndWaitsWithQuit) {
  Run(1, 1);
  Log();
  g_DebugKey = 1;
  int clock = gameflag[SAVE_PLAY_FRAMES];
  int count = GetIntCnt();
  // Q freezes; Escape is held from then on but the loop cannot end until W.
  std::vector<Keys> keys = {{SDLK_q}, {SDLK_ESCAPE}, {SDLK_ESCAPE}, {SDLK_ESCAPE}};
  EXPECT_EQ(Run(4, -1, keys), 4);
  EXPECT_EQ(g_DebugKeyStat, 1);
  EXPECT_EQ(Log(), (L{"1U", "1D", "1D", "1D", "1D"}));
  EXPECT_EQ(gameflag[SAVE_PLAY_FRAMES], clock + 4);
  EXPECT_EQ(GetIntCnt(), count + 4);
  EXPECT_EQ(g_scene_req, 0);
  EXPECT_EQ(Run(5, -1, {{SDLK_ESCAPE, SDLK_w}}), 2);
  EXPECT_EQ(g_scene, 0);
}

TEST_F(SceneTest, DebugSpeedKeys) {
  Run(1, 2);
  g_DebugKey = 1;
  struct Step {
    Keys held;
    int mode_after;
  };
  const Step steps[] = {
      {{SDLK_q}, 1},         {{}, 1},                 // the freeze stays
      {{SDLK_q, SDLK_w}, 2}, {{}, 2},                 // half speed stays
      {{SDLK_w}, 0},                                  // W alone: normal
      {{SDLK_e}, 3},         {{SDLK_e}, 3}, {{}, 0},  // fast only while E is held
      {{SDLK_q, SDLK_e}, 3}, {{}, 0},                 // E after Q, then released
  };
  for (const Step& s : steps) {
    Run(1, -1, {s.held});
    EXPECT_EQ(g_DebugKeyStat, s.mode_after);
  }
  Run(1, -1, {{SDLK_r}});
  EXPECT_EQ(g_scene_req, 1);
}

TEST_F(SceneTest, DebugKeysNeedTheSwitch) {
  Run(1, 2);
  g_DebugKey = 0;
  for (int key : {SDLK_q, SDLK_e, SDLK_r}) {
    Run(1, -1, {{key}});
    EXPECT_EQ(g_DebugKeyStat, 0);
    EXPECT_EQ(g_scene_req, 2);
  }
}

TEST_F(SceneTest, VolumeKeys) {
  Run(1, 1);
  struct Case {
    int before;
    Keys held;
    int after;
  };
  const Case cases[] = {
      // clang-format off
      {125, {SDLK_F2}, 128},
      {5, {SDLK_F1}, 0},
      {50, {SDLK_F2}, 60},
      {50, {SDLK_F1}, 40},
      {50, {SDLK_F1, SDLK_F2}, 50},
      // A damaged settings file cannot make the sum overflow.
      {INT_MAX, {SDLK_F2}, 128},
      {INT_MIN, {SDLK_F1}, 0},
      {INT_MAX, {SDLK_F1, SDLK_F2}, 118},
      // clang-format on
  };
  // The keys step from the volume in effect, the start-up slot; both slots
  // keep the result.
  for (const Case& c : cases) {
    gameflag[SAVE_START_VOLUME] = c.before;
    gameflag[SAVE_VOLUME] = 77;
    Run(1, -1, {{}});
    Run(1, -1, {c.held});
    EXPECT_EQ(gameflag[SAVE_START_VOLUME], c.after);
    EXPECT_EQ(gameflag[SAVE_VOLUME], c.after);
    EXPECT_EQ(play_bgmvol, c.after);
    EXPECT_EQ(play_sevol, c.after);
  }
  // Holding the key is one push only.
  gameflag[SAVE_START_VOLUME] = 50;
  Run(1, -1, {{}});
  Run(3, -1, {{SDLK_F2}});
  EXPECT_EQ(gameflag[SAVE_START_VOLUME], 60);
}

TEST_F(SceneTest, PlayTimeClock) {
  struct Case {
    int before[4];
    int frames;
    int after[4];
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 59, {59, 0, 0, 0}},
      {{0, 0, 0, 0}, 60, {0, 1, 0, 0}},
      {{59, 59, 59, 5}, 1, {0, 0, 0, 6}},
      {{59, 59, 59, 999}, 1, {0, 0, 0, 999}},
      {{59, 58, 0, 0}, 1, {0, 59, 0, 0}},
      {{0x7FFFFFFF, 0, 0, 0}, 1, {0, 1, 0, 0}},  // a damaged file cannot overflow it
  };
  Run(1, 1);
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) gameflag[SAVE_PLAY_FRAMES + i] = c.before[i];
    Run(c.frames);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gameflag[SAVE_PLAY_FRAMES + i], c.after[i]) << i;
  }
}

TEST_F(SceneTest, EscapeEndsTheLoop) {
  Run(1, 1);
  Log();
  EXPECT_EQ(Run(10, -1, {{SDLK_ESCAPE}}), 2);
  EXPECT_EQ(Log(), (L{"1U", "1D", "1L"}));
}

// A quit request deep in a flood of events still ends the program at once.
TEST_F(SceneTest, QuitEventBehindManyOthers) {
  Run(1, 1);
  SDL_Event ev;
  memset(&ev, 0, sizeof(ev));
  for (int i = 0; i < 100; ++i) {
    ev.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&ev), 0);
  }
  ev.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
  for (int i = 0; i < 20; ++i) {
    ev.type = SDL_USEREVENT;
    SDL_PushEvent(&ev);
  }
  EXPECT_EQ(Run(10), 3);  // drained in frame 0, requested in frame 1, ended in frame 2
  EXPECT_EQ(event.type, SDL_USEREVENT);  // the last event taken stays in `event`
  EXPECT_EQ(g_scene, 0);
}

TEST_F(SceneTest, TerminationSignalShutsDownInOrder) {
  InstallQuitSignals();
  Run(1, 1);
  HeadlessRun r{-1, 10, nullptr,
                [](int f, void*) {
                  if (f == 0) raise(SIGTERM);
                },
                nullptr};
  EXPECT_EQ(RunHeadlessScenes(r, kFake), 3);
  EXPECT_EQ(g_scene, 0);
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
}

// At scale 2 the picture drawn in the top-left 640x360 fills the window.
TEST(SceneScale, DoubledWindow) {
  Sandbox box{true, Sandbox::NO_ASSETS};
  ASSERT_EQ(HeadlessOpen(2, 32), 0);
  EXPECT_EQ(g_screen->w, 1280);
  EXPECT_EQ(g_screen->h, 720);
  EXPECT_EQ(gameflag[SAVE_WINDOW_SCALE], 2);
  static const SceneHooks paint[SCENE_NUM] = {
      {},
      {},
      {},
      {},
      {},
      {nullptr, nullptr,
       [] {
         SDL_Rect r = {10, 20, 1, 1};
         SDL_FillRect(g_screen, &r, SDL_MapRGB(g_screen->format, 255, 0, 0));
       },
       nullptr}};
  HeadlessRun r{-1, 1, nullptr, nullptr, nullptr};
  RunHeadlessScenes(r, paint);
  const Uint32 red = SDL_MapRGB(g_screen->format, 255, 0, 0);
  SDL_LockSurface(g_screen);
  auto px = [](int x, int y) {
    return ((Uint32*)((Uint8*)g_screen->pixels + y * g_screen->pitch))[x];
  };
  EXPECT_EQ(px(20, 40), red);
  EXPECT_EQ(px(21, 41), red);
  EXPECT_NE(px(10, 20), red);
  SDL_UnlockSurface(g_screen);
  HeadlessClose(0);
}

// The real scenes: the logo comes first, Escape ends the game, and shutdown
// writes the settings, creating "save/" on a first run.
TEST(SceneReal, LogoFirstAndEscapeSaves) {
  Sandbox box{false};
  ASSERT_EQ(HeadlessOpen(1, 32), 0);
  HeadlessRun r{-1, 3, nullptr, nullptr, nullptr};
  EXPECT_EQ(RunHeadless(r), 3);
  EXPECT_EQ(g_scene, SCENE_LOGO);
  HeadlessRun esc{-1, 50, [](int, RawInput* in, void*) { in->key[SDLK_ESCAPE] = 1; }, nullptr,
                  nullptr};
  EXPECT_LT(RunHeadless(esc), 50);
  EXPECT_EQ(g_scene, 0);
  gameflag[SAVE_DEATH_ENEMY] = 321;
  // The game's own shutdown; the test frees the surfaces it leaves to process exit.
  for (int i = 0; i < BITMAP_NUM; ++i) ReleaseBitmap(i);
  ExitProgram();
  g_screen = nullptr;
  std::string saved = ReadWholeFile("save/config");
  ASSERT_EQ(saved.size(), 4096u);
  EXPECT_EQ((unsigned char)saved[SAVE_DEATH_ENEMY * 4], 321 & 0xFF);
  EXPECT_EQ((unsigned char)saved[SAVE_DEATH_ENEMY * 4 + 1], 321 >> 8);
}

TEST(SceneReal, SettingsOnlyWhenAsked) {
  Sandbox box{true, Sandbox::NO_ASSETS};
  ASSERT_EQ(HeadlessOpen(1, 32), 0);
  HeadlessClose(0);
  EXPECT_EQ(ReadWholeFile("save/config").size(), 0u);
  ASSERT_EQ(HeadlessOpen(1, 32), 0);
  HeadlessClose(1);
  EXPECT_EQ(ReadWholeFile("save/config").size(), 4096u);
}

// Damaged settings, junk in "debug.txt", missing pictures and sounds, or no
// audio device: the real game still starts, plays with random keys and ends.
TEST(SceneReal, DamagedInputsNeverCrash) {
  struct Case {
    const char* name;
    int config_bytes;  // -1: no file
    bool random_config;
    const char* debug_txt;
    bool assets;
    bool audio;
  };
  const Case cases[] = {
      {"empty config", 0, false, nullptr, true, true},
      {"100-byte config", 100, true, nullptr, true, true},
      {"4095-byte config", 4095, true, nullptr, true, true},
      {"4097-byte config", 4097, true, nullptr, true, true},
      {"random config", 4096, true, nullptr, true, true},
      {"junk debug.txt", -1, false, "junk", true, true},
      {"no pictures or sounds", -1, false, nullptr, false, true},
      {"no audio device", -1, false, "DebugDisp=1\nDebugMuteki=1\nDebugKey=1\n", true, false},
  };
  const char* old_audio = getenv("SDL_AUDIODRIVER");
  std::string saved_audio = old_audio ? old_audio : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(12345);
    Sandbox box{true, c.assets ? Sandbox::ASSET_DIRS : Sandbox::NO_ASSETS};
    if (c.config_bytes >= 0) {
      std::string bytes((size_t)c.config_bytes, '\0');
      if (c.random_config) {
        for (char& ch : bytes) ch = (char)(rng() & 0xFF);
      }
      PutFile("save/config", bytes);
    }
    if (c.debug_txt && std::string(c.debug_txt) == "junk") {
      std::string junk;
      for (int i = 0; i < 5000; ++i) junk.push_back((char)(rng() & 0xFF));
      junk += std::string(1000, '9') + "DebugKey=" + std::string(400, '7') + "\n";
      PutFile("debug.txt", junk);
    } else if (c.debug_txt) {
      PutFile("debug.txt", c.debug_txt);
    }
    if (!c.audio) setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(HeadlessOpen(1, 32), 0);
    if (!c.audio) {
      EXPECT_EQ(sound_use, 0);
    }
    // Random game keys, never Escape, so the run goes through the scenes.
    static const int kKeys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_z, SDLK_x, SDLK_c,
                                SDLK_v,  SDLK_F1,   SDLK_F2,   SDLK_q,     SDLK_w, SDLK_e};
    HeadlessRun r{-1, 600,
                  [](int, RawInput* in, void* u) {
                    std::mt19937* g = (std::mt19937*)u;
                    for (int k : kKeys) in->key[k] = ((*g)() % 4) == 0;
                    in->axis[0] = (int)((*g)() % 65536) - 32768;
                  },
                  nullptr, &rng};
    RunHeadless(r);
    HeadlessRun esc{-1, 600, [](int, RawInput* in, void*) { in->key[SDLK_ESCAPE] = 1; }, nullptr,
                    nullptr};
    g_DebugKeyStat = 0;  // a freeze from the random keys would hold the quit back
    EXPECT_LT(RunHeadless(esc), 600);
    HeadlessClose(1);
    EXPECT_EQ(ReadWholeFile("save/config").size(), 4096u);
    if (old_audio) {
      setenv("SDL_AUDIODRIVER", saved_audio.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
}

// In 8-bit mode the display takes its palette from "image/color.bmp".
TEST(SceneStart, EightBitPalette) {
  Sandbox box{true, Sandbox::NO_ASSETS};
  std::filesystem::create_directory("image");
  SDL_Surface* pic = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
  ASSERT_NE(pic, nullptr);
  SDL_Color colors[256];
  for (int i = 0; i < 256; ++i) colors[i] = {(Uint8)i, (Uint8)(255 - i), (Uint8)(i * 7), 0};
  SDL_SetColors(pic, colors, 0, 256);
  ASSERT_EQ(SDL_SaveBMP(pic, "image/color.bmp"), 0);
  SDL_FreeSurface(pic);
  ASSERT_EQ(HeadlessOpen(1, 8), 0);
  ASSERT_EQ(g_screen->format->BitsPerPixel, 8);
  ASSERT_NE(g_screen->format->palette, nullptr);
  for (int i : {1, 77, 200}) {
    EXPECT_EQ(g_screen->format->palette->colors[i].r, colors[i].r) << i;
    EXPECT_EQ(g_screen->format->palette->colors[i].g, colors[i].g) << i;
    EXPECT_EQ(g_screen->format->palette->colors[i].b, colors[i].b) << i;
  }
  HeadlessClose(0);
}

// When SDL cannot start, the program ends at once with code 1 and writes nothing.
TEST(SceneStart, SdlFailureExitsWithOne) {
  Sandbox box{true, Sandbox::NO_ASSETS};
  std::string old = getenv("SDL_VIDEODRIVER");
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  char prog[] = "tessaroon";
  char* argv[] = {prog, nullptr};
  int rc = SDL_main(1, argv);
  setenv("SDL_VIDEODRIVER", old.c_str(), 1);
  EXPECT_EQ(rc, 1);
  EXPECT_FALSE(std::filesystem::exists("save/config"));
}

}  // namespace
