// The key setup screen, driven frame by frame: choosing a key or a pad
// button for an action, swaps and refusals as the screen words them, W A S D
// and the defaults, and what leaving writes to the settings file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/keysetup.h"
#include "headless/runner.h"
#include "platform/keybind.h"
#include "save/gameflag.h"
#include "support/support.h"

namespace {

// One frame of held controls.
struct Step {
  int key = 0;
  int button = -1;
  int axis1 = 0;
};

void Play(int frame, RawInput* in, void* user) {
  const std::vector<Step>& steps = *static_cast<std::vector<Step>*>(user);
  if (frame >= (int)steps.size()) return;
  const Step& s = steps[frame];
  if (s.key) in->key[s.key] = 1;
  if (s.button >= 0) in->button[s.button] = 1;
  in->axis[1] = s.axis1;
}

class KeySetupTest : public ::testing::Test {
 protected:
  void SetUp() override {}
  void TearDown() override {
    if (open_) HeadlessClose(0);
  }
  void Open() {
    ASSERT_EQ(HeadlessOpen(1, 32), 0);
    open_ = true;
    StartKeySetup();
    Idle(2);
  }
  // A key down for two frames, then up for two.
  void Press(int key) {
    for (int i = 0; i < 2; ++i) steps_.push_back(Step{key, -1, 0});
    Idle(2);
  }
  void PressButton(int button) {
    for (int i = 0; i < 2; ++i) steps_.push_back(Step{0, button, 0});
    Idle(2);
  }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) steps_.push_back(Step{});
  }
  // Moves down n rows from the top and right n columns.
  void GoTo(int row, int col) {
    for (int i = 0; i < row; ++i) Press(SDLK_DOWN);
    for (int i = 0; i < col; ++i) Press(SDLK_RIGHT);
  }
  // Runs until the cursor is on the first cell.
  void Home() {
    Run();
    for (int i = 0; i < KEYSETUP_ROWS && GetKeySetupState().row != 0; ++i) {
      Press(SDLK_UP);
      Run();
    }
    for (int i = 0; i < KEYSETUP_COLS && GetKeySetupState().col != 0; ++i) {
      Press(SDLK_LEFT);
      Run();
    }
    ASSERT_EQ(GetKeySetupState().row, 0);
    ASSERT_EQ(GetKeySetupState().col, 0);
  }
  // Runs what was scripted; returns the frames run.
  int Run() {
    HeadlessRun r{-1, (int)steps_.size(), Play, nullptr, &steps_};
    int n = RunHeadlessScenes(r, g_KeySetupHooks);
    steps_.clear();
    return n;
  }
  std::string Message() { return GetKeySetupState().message; }
  KeyBinds Binds() {
    KeyBinds b;
    ReadKeyBinds(&b);
    return b;
  }
  std::vector<Step> steps_;
  bool open_ = false;
};

TEST_F(KeySetupTest, AKeyAButtonAndTheStickForActions) {
  Sandbox box;
  Open();
  // Up's pad control, by the stick of another direction.
  GoTo(0, KEYSETUP_COL_PAD);
  Press(SDLK_z);
  for (int i = 0; i < 2; ++i) steps_.push_back(Step{0, -1, 20000});
  Idle(2);
  Run();
  EXPECT_EQ(Message(), "SWAPPED WITH DOWN");
  EXPECT_EQ(Binds().ev[KEV_UP].stick, STICK_DOWN);
  EXPECT_EQ(Binds().ev[KEV_DOWN].stick, STICK_UP);
  // The shot's pad button; its old button 1 goes to the spare event that
  // had button 6.
  GoTo(4, 0);
  Press(SDLK_z);
  PressButton(5);
  Run();
  EXPECT_EQ(Message(), "SWAPPED WITH A SPARE BUTTON");
  EXPECT_EQ(Binds().ev[KEV_OK].button, 5);
  EXPECT_EQ(Binds().ev[KEV_PAD5].button, 0);
  // The shot's key.
  Home();
  GoTo(4, KEYSETUP_COL_KEY);
  Press(SDLK_z);
  Press(SDLK_b);
  Run();
  EXPECT_EQ(Message(), "SHOT IS NOW B");
  EXPECT_EQ(Binds().ev[KEV_OK].key[0], SDLK_b);
}

struct ScreenCase {
  const char* name;
  int row, col, key;
  const char* message;
  int event, place, now;     // what the event's place holds afterwards
  int event2, place2, now2;  // and another place it touched (or kept)
};

TEST_F(KeySetupTest, SwapsAndRefusalsAreWorded) {
  const ScreenCase cases[] = {
      {"another action's key", 4, 0, SDLK_x, "SWAPPED WITH MANDARA", KEV_OK, 0, SDLK_x, KEV_CANCEL,
       0, SDLK_z},
      {"a volume key", 4, 0, SDLK_F1, "F1 STAYS ON VOLUME", KEV_OK, 0, SDLK_z, KEV_VOLUME_DOWN, 0,
       SDLK_F1},
      {"a key kept for the window", 7, 1, SDLK_F12, "F12 IS KEPT", KEV_FOURTH, 1, 0, KEV_FOURTH, 0,
       SDLK_v},
      {"the key it has", 6, 0, SDLK_c, "NO CHANGE", KEV_THIRD, 0, SDLK_c, KEV_THIRD, 1, 0},
      {"its own second key", 0, 0, SDLK_KP8, "UP IS NOW KP8", KEV_UP, 0, SDLK_KP8, KEV_UP, 1,
       SDLK_UP},
      {"a free key as second", 1, 1, SDLK_j, "DOWN IS NOW J", KEV_DOWN, 1, SDLK_j, KEV_DOWN, 0,
       SDLK_DOWN},
  };
  Sandbox box;
  Open();
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to the defaults and the top left; pad button 1 confirms whatever
    // the keys became.
    Home();
    GoTo(KEYSETUP_ROW_DEFAULTS, 0);
    PressButton(0);
    Run();
    Home();
    GoTo(c.row, c.col);
    Press(SDLK_z);
    Press(c.key);
    Run();
    EXPECT_EQ(Message(), c.message);
    KeyBinds b = Binds();
    EXPECT_EQ(b.ev[c.event].key[c.place], c.now);
    EXPECT_EQ(b.ev[c.event2].key[c.place2], c.now2);
    EXPECT_EQ(GetKeySetupState().waiting, 0);
  }
}

TEST_F(KeySetupTest, WasdAndTheDefaults) {
  Sandbox box;
  Open();
  GoTo(KEYSETUP_ROW_WASD, 0);
  Press(SDLK_z);
  Run();
  KeyBinds b = Binds();
  EXPECT_EQ(b.ev[KEV_UP].key[1], SDLK_w);
  EXPECT_EQ(b.ev[KEV_LEFT].key[1], SDLK_a);
  EXPECT_EQ(b.ev[KEV_DOWN].key[1], SDLK_s);
  EXPECT_EQ(b.ev[KEV_RIGHT].key[1], SDLK_d);
  EXPECT_EQ(b.ev[KEV_UP].key[0], SDLK_UP);
  Press(SDLK_DOWN);
  Press(SDLK_z);
  Run();
  EXPECT_EQ(Message(), "DEFAULT KEYS AND BUTTONS");
  for (int s = SAVE_KEYBIND_KEY; s < SAVE_KEYBIND_END; ++s) EXPECT_EQ(gameflag[s], 0) << s;
}

TEST_F(KeySetupTest, NothingPressedChangesNothing) {
  Sandbox box;
  Open();
  Press(SDLK_z);
  Idle(KEYSETUP_WAIT_FRAMES + 2);
  Run();
  EXPECT_EQ(Message(), "NOTHING CHANGED");
  EXPECT_EQ(GetKeySetupState().waiting, 0);
  for (int s = SAVE_KEYBIND_KEY; s < SAVE_KEYBIND_END; ++s) EXPECT_EQ(gameflag[s], 0) << s;
}

TEST_F(KeySetupTest, DebugKeysAreRefusedWhileTheyAreOn) {
  Sandbox box;
  PutFile("debug.txt", "DebugKey=1\n");
  Open();
  Press(SDLK_z);
  Press(SDLK_q);
  Run();
  EXPECT_EQ(Message(), "Q IS KEPT");
  EXPECT_EQ(Binds().ev[KEV_UP].key[0], SDLK_UP);
}

TEST_F(KeySetupTest, LeavingSavesOnlyAChange) {
  Sandbox box;
  // A file the game wrote, with play time and a slot the start-up changes.
  set_default_flags();
  gameflag[SAVE_PLAY_FRAMES] = 30;
  gameflag[SAVE_FIXED121] = 7;
  ASSERT_EQ(SaveGameFlag("save/config"), 0);
  const std::string before = ReadWholeFile("save/config");
  Open();
  Idle(120);
  Press(SDLK_ESCAPE);
  Idle(2);
  int frames = Run();
  EXPECT_LT(frames, 130);  // Escape left the screen
  EXPECT_EQ(ReadWholeFile("save/config"), before);

  // A change is saved, with the rest of the file as it was (but for the
  // window and the fixed slot, which every start sets).
  HeadlessClose(0);
  open_ = false;
  Open();
  GoTo(4, 0);
  Press(SDLK_z);
  Press(SDLK_b);
  Idle(60);
  Press(SDLK_ESCAPE);
  Idle(2);
  Run();
  const std::string after = ReadWholeFile("save/config");
  ASSERT_EQ(after.size(), 4096u);
  for (int s = 0; s < GAMEFLAG_NUM; ++s) {
    int32_t was, now;
    std::memcpy(&was, before.data() + 4 * s, 4);
    std::memcpy(&now, after.data() + 4 * s, 4);
    if (s == SAVE_KEYBIND_KEY + 4 * 8) {
      EXPECT_EQ(now, SDLK_b);
    } else if (s != SAVE_WINDOW_SCALE && s != SAVE_FIXED121) {
      EXPECT_EQ(now, was) << "slot " << s;
    }
  }
}

TEST_F(KeySetupTest, NoFileStaysNoFile) {
  Sandbox box;
  Open();
  Press(SDLK_x);  // the cancel key leaves too
  Idle(2);
  Run();
  EXPECT_EQ(g_scene, SCENE_NONE);
  EXPECT_EQ(ReadWholeFile("save/config"), "");
}

}  // namespace
