/*
 * Plays the act scene frame by frame for the tests. Each frame's buttons go into s_buttons,
 * KeyInput fetches them through ScriptSource, and act_main then runs on the result. ActTestReset
 * must come first, since it installs that source, and ActTestRestoreInput removes it afterwards.
 */
#include "support/act_support.h"

#include <cstring>

#include "act/act.h"
#include "act/object.h"
#include "frame/scene.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"

static unsigned s_buttons = 0;

static void ScriptSource(RawInput* in, void*) {
  // Cleared first, so a button left out of this frame's mask reads as released.
  std::memset(in, 0, sizeof(*in));
  HoldTestKeys(s_buttons, in);
}

void ActTestInput(unsigned buttons) {
  s_buttons = buttons;
  KeyInput();
}

void ActTestReset(int difficulty) {
  ResetGameFlag();
  static const int kKeyMap0[12] = {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9};
  for (int k = 0; k < 12; ++k) SetSaveDate(SAVE_KEYMAP0 + k, kKeyMap0[k]);
  SetSaveDate(SAVE_DIFFICULTY, difficulty);
  g_DebugDisp = 0;
  g_DebugMuteki = 0;
  g_DebugKey = 0;
  g_scene = SCENE_ACT;
  g_scene_req = SCENE_ACT;
  funcRandSetState(12345u);
  SetInputSource(ScriptSource, nullptr);
  // Two released samplings clear held and pushed flags of any earlier test.
  ActTestInput(0);
  ActTestInput(0);
  act_init();
}

void ActTestFrame(unsigned buttons) {
  ActTestInput(buttons);
  act_main();
}

void ActTestFrames(int n, unsigned buttons) {
  for (int i = 0; i < n; ++i) ActTestFrame(buttons);
}

void ActTestRestoreInput() {
  SetInputSource(nullptr, nullptr);
}

// Takes the first slot whose life is not above zero and returns its index, or -1 when all
// ENESHOT_MAX are live.
int ActTestPlaceEneshot(int x, int y) {
  for (int i = 0; i < ENESHOT_MAX; ++i) {
    if (eneshot[i].life > 0) continue;
    // Wipes what the slot's previous shot left in fields not set below.
    eneshot[i] = CharctarBuffer{};
    eneshot[i].life = 1;
    eneshot[i].x = x;
    eneshot[i].y = y;
    eneshot[i].power = 1;
    eneshot[i].margin = 32;
    eneshot[i].hit_w = 800;
    eneshot[i].hit_h = 800;
    return i;
  }
  return -1;
}

void ActTest::SetUp() {
  ActTestReset(DIFF_NORMAL);
}
void ActTest::TearDown() {
  ActTestRestoreInput();
}
