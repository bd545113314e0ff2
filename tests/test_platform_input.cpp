// Input: key events from the keyboard and joystick through the input seam,
// pushes, axis thresholds and key map selection.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/function.h"
#include "save/gameflag.h"
#include "support/keys.h"

namespace {

// Indexed by button slot, each value being a key event number. Slots 0 to 3 hold 0, 4, 2 and 6,
// the events the arrow keys raise for up, down, left and right; slot 4 holds 12, the event of Z.
const int kDefaultMap[12] = {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9};

}  // namespace

// Every key map as the game's defaults have it.
class InputTest : public FakeInputTest {
 protected:
  // Each map is 12 slots in a row, so slot k of map m sits at SAVE_KEYMAP0 + 12 * m + k. Slot 4 of
  // map 2, for one, is 28 slots past the start.
  void StartSettings() override {
    for (int m = 0; m < 4; ++m)
      for (int k = 0; k < 12; ++k) gameflag[SAVE_KEYMAP0 + 12 * m + k] = kDefaultMap[k];
  }
};

// The whole event mask is compared, so a control that raises a second event fails as well as one
// that raises none. The stick has to pass 16384 to count: 16384 gives 0, 16385 gives bit 6, and
// the negative side mirrors it.
TEST_F(InputTest, EverySourceHoldsItsEvent) {
  const ControlCase cases[] = {
      {"up arrow", SDLK_UP, -1, 0, 0, 1u << 0},
      {"keypad 8", SDLK_KP8, -1, 0, 0, 1u << 0},
      {"left arrow", SDLK_LEFT, -1, 0, 0, 1u << 2},
      {"keypad 4", SDLK_KP4, -1, 0, 0, 1u << 2},
      {"down arrow", SDLK_DOWN, -1, 0, 0, 1u << 4},
      {"keypad 2", SDLK_KP2, -1, 0, 0, 1u << 4},
      {"right arrow", SDLK_RIGHT, -1, 0, 0, 1u << 6},
      {"keypad 6", SDLK_KP6, -1, 0, 0, 1u << 6},
      {"Z", SDLK_z, -1, 0, 0, 1u << 12},
      {"Enter", SDLK_RETURN, -1, 0, 0, 1u << 12},
      {"keypad Enter", SDLK_KP_ENTER, -1, 0, 0, 1u << 12},
      {"Space", SDLK_SPACE, -1, 0, 0, 1u << 12},
      {"V", SDLK_v, -1, 0, 0, 1u << 13},
      {"C", SDLK_c, -1, 0, 0, 1u << 14},
      {"X", SDLK_x, -1, 0, 0, 1u << 15},
      {"F2", SDLK_F2, -1, 0, 0, 1u << 16},
      {"F1", SDLK_F1, -1, 0, 0, 1u << 17},
      {"Escape", SDLK_ESCAPE, -1, 0, 0, 1u << 19},
      {"Q holds nothing", SDLK_q, -1, 0, 0, 0},
      {"button 0", -1, 0, 0, 0, 1u << 12},
      {"button 1", -1, 1, 0, 0, 1u << 15},
      {"button 2", -1, 2, 0, 0, 1u << 14},
      {"button 3", -1, 3, 0, 0, 1u << 13},
      {"button 4", -1, 4, 0, 0, 1u << 11},
      {"button 5", -1, 5, 0, 0, 1u << 10},
      {"button 6", -1, 6, 0, 0, 1u << 17},
      {"button 7", -1, 7, 0, 0, 1u << 16},
      {"button 8", -1, 8, 0, 0, 1u << 9},
      {"button 9", -1, 9, 0, 0, 1u << 8},
      {"axis 0 at 16384", -1, -1, 0, 16384, 0},
      {"axis 0 at 16385", -1, -1, 0, 16385, 1u << 6},
      {"axis 0 at -16384", -1, -1, 0, -16384, 0},
      {"axis 0 at -16385", -1, -1, 0, -16385, 1u << 2},
      {"axis 1 at 32767", -1, -1, 1, 32767, 1u << 4},
      {"axis 1 at -32768", -1, -1, 1, -32768, 1u << 0},
      {"axis 1 at 16384", -1, -1, 1, 16384, 0},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing else in the loop lets go of the previous control, and one still down would add its
    // bit to this mask.
    Hold(c);
    EXPECT_EQ(Sample(), c.events);
  }
}

TEST_F(InputTest, HoldingGivesOnePush) {
  g_fake.key[SDLK_z] = 1;
  // A push is the step from up to down between two samplings, so it shows in frame 0 alone while
  // the press lasts for all ten frames.
  for (int frame = 0; frame < 10; ++frame) {
    KeyInput();
    EXPECT_EQ(IsPushKey(0, BTN_SHOT), frame == 0 ? 1 : 0) << frame;
    EXPECT_EQ(IsPressKey(0, BTN_SHOT), 1) << frame;
    EXPECT_EQ(IsPushOKKey(), frame == 0 ? 1 : 0) << frame;
  }
  // A second source of the same event does not push again, nor does letting go of one.
  g_fake.button[0] = 1;
  // Key and button feed one event, and the push is judged on that event. It stays down until both
  // are released.
  KeyInput();
  EXPECT_EQ(IsPushKey(0, BTN_SHOT), 0);
  g_fake.key[SDLK_z] = 0;
  KeyInput();
  EXPECT_EQ(IsPushKey(0, BTN_SHOT), 0);
  EXPECT_EQ(IsPressKey(0, BTN_SHOT), 1);
  g_fake.button[0] = 0;
  // This sampling with everything up is what makes the next Z a new push; without it the event
  // would seem to have been held throughout.
  KeyInput();
  EXPECT_EQ(IsPressKey(0, BTN_SHOT), 0);
  g_fake.key[SDLK_z] = 1;
  KeyInput();
  EXPECT_EQ(IsPushKey(0, BTN_SHOT), 1);
}

// Alt+Enter belongs to the window, so it confirms nothing; Space with Alt still does.
TEST_F(InputTest, EnterWithAltHeldIsNoConfirm) {
  const struct {
    const char* name;
    int alt, key;
    unsigned events;
  } cases[] = {
      {"left Alt + Enter", SDLK_LALT, SDLK_RETURN, 0},
      {"right Alt + keypad Enter", SDLK_RALT, SDLK_KP_ENTER, 0},
      {"left Alt + Space", SDLK_LALT, SDLK_SPACE, 1u << 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts with no key down, so the result comes from its own two keys.
    std::memset(&g_fake, 0, sizeof g_fake);
    g_fake.key[c.alt] = 1;
    g_fake.key[c.key] = 1;
    EXPECT_EQ(Sample(), c.events);
  }
}

// Left and right do not cancel out here: both events stay pressed, and code that moves something
// by them sees both.
TEST_F(InputTest, OppositeDirectionsTogether) {
  g_fake.key[SDLK_LEFT] = 1;
  g_fake.key[SDLK_RIGHT] = 1;
  KeyInput();
  EXPECT_EQ(IsPressKey(0, BTN_LEFT), 1);
  EXPECT_EQ(IsPressKey(0, BTN_RIGHT), 1);
  EXPECT_EQ(IsPressKey(0, BTN_UP), 0);
}

TEST_F(InputTest, KeyMapSelectionAndBadSlots) {
  g_fake.key[SDLK_z] = 1;
  KeyInput();
  // A map number out of range, even 1000000, reads map 0, while a slot out of range answers 0.
  // Slot 5 holds the event of X, which is up.
  struct Case {
    int map, button, push;
  } cases[] = {
      {0, 4, 1},  {7, 4, 1},  {-1, 4, 1}, {1, 4, 1},       {3, 4, 1},
      {0, 12, 0}, {0, -1, 0}, {0, 5, 0},  {1000000, 4, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsPushKey(c.map, c.button), c.push) << c.map << "," << c.button;
  // Map 2 answers from its own slots, others read map 0.
  gameflag[SAVE_KEYMAP0 + 24 + 4] = KEV_CANCEL;
  // There is no new KeyInput after the change to the map, so the slot is looked up when the
  // question is asked and not when the keys are sampled.
  EXPECT_EQ(IsPushKey(2, 4), 0);
  EXPECT_EQ(IsPushKey(4, 4), 1);
  // Damaged slots never answer.
  for (int bad : {-1, 20, 1 << 30}) {
    // 20 is one past the event of Escape, 19. Used as an index unchecked, such values would read
    // outside the event arrays.
    gameflag[SAVE_KEYMAP0 + 4] = bad;
    EXPECT_EQ(IsPushKey(0, 4), 0) << bad;
    EXPECT_EQ(IsPressKey(0, 4), 0) << bad;
  }
}

TEST_F(InputTest, RemappedButtonAndTheFixedConfirmKey) {
  // Index 7 is slot 4 of map 0. Only the slot is remapped: Z still raises its own event, which
  // IsPushOKKey reads without the map.
  gameflag[7] = KEV_CANCEL;  // button 4 answers to X
  g_fake.key[SDLK_z] = 1;
  KeyInput();
  EXPECT_EQ(IsPushKey(0, 4), 0);
  EXPECT_EQ(IsPushOKKey(), 1);
  EXPECT_EQ(IsPushCancelKey(), 0);
  g_fake.key[SDLK_x] = 1;
  // Z has been held since the last sampling, so its push is over, while X is newly down.
  KeyInput();
  EXPECT_EQ(IsPushKey(0, 4), 1);
  EXPECT_EQ(IsPushCancelKey(), 1);
  EXPECT_EQ(IsPushOKKey(), 0);
}

TEST_F(InputTest, RawStateAndKeysOfTheLastSampling) {
  g_fake.key[SDLK_q] = 1;
  g_fake.axis[0] = -123;
  KeyInput();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys[SDLK_q], 1);
  EXPECT_EQ(keys[SDLK_w], 0);
  EXPECT_EQ(GetRawInput()->axis[0], -123);
  // The same address, not just equal contents: keys points into the last raw sample.
  EXPECT_EQ(keys, GetRawInput()->key);
  KeyInit();  // clears every flag
  for (int i = 0; i < KEY_EVENT_NUM; ++i)
    EXPECT_EQ(key_eventPress[i] | key_eventPress_old[i] | key_eventPush[i], 0);
}

TEST_F(InputTest, SdlDevicesWithoutJoystick) {
  // The real source on the dummy driver: no joystick, no key down.
  SetInputSource(nullptr, nullptr);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  KeyInit();
  // KeyInput has to cope with this null joystick and report its axes as 0.
  EXPECT_EQ(joys, nullptr);
  KeyInput();
  EXPECT_EQ(key_eventPress[KEV_OK], 0);
  EXPECT_EQ(GetRawInput()->axis[1], 0);
  SDL_Quit();
}
