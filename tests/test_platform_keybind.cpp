// The binding table: today's keys from a file that never held one, a
// round trip through the settings file, damaged slots that fall back one
// by one, and the rules that keep one control on one key event.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/function.h"
#include "platform/keybind.h"
#include "save/gameflag.h"
#include "support/keys.h"
#include "support/support.h"

namespace {

// Compares raw bytes, so it covers each place of each event, including those that raise nothing.
// Any padding in the struct would count too.
bool SameBinds(const KeyBinds& a, const KeyBinds& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Settings as a fresh game has them.
class KeyBindTest : public FakeInputTest {
 protected:
  // After this the binding slots read as the defaults, so a test needs to write only the slots it
  // is about.
  void StartSettings() override { ResetGameFlag(); }
};

// Every control the game has always answered to, with the key events it
// raises, written out by hand.
const ControlCase kTodaysControls[] = {
    {"up arrow", SDLK_UP, -1, 0, 0, 1u << KEV_UP},
    {"keypad 8", SDLK_KP8, -1, 0, 0, 1u << KEV_UP},
    {"left arrow", SDLK_LEFT, -1, 0, 0, 1u << KEV_LEFT},
    {"keypad 4", SDLK_KP4, -1, 0, 0, 1u << KEV_LEFT},
    {"down arrow", SDLK_DOWN, -1, 0, 0, 1u << KEV_DOWN},
    {"keypad 2", SDLK_KP2, -1, 0, 0, 1u << KEV_DOWN},
    {"right arrow", SDLK_RIGHT, -1, 0, 0, 1u << KEV_RIGHT},
    {"keypad 6", SDLK_KP6, -1, 0, 0, 1u << KEV_RIGHT},
    {"Z", SDLK_z, -1, 0, 0, 1u << KEV_OK},
    {"Space", SDLK_SPACE, -1, 0, 0, 1u << KEV_OK},
    {"Enter", SDLK_RETURN, -1, 0, 0, 1u << KEV_OK},
    {"keypad Enter", SDLK_KP_ENTER, -1, 0, 0, 1u << KEV_OK},
    {"X", SDLK_x, -1, 0, 0, 1u << KEV_CANCEL},
    {"C", SDLK_c, -1, 0, 0, 1u << KEV_THIRD},
    {"V", SDLK_v, -1, 0, 0, 1u << KEV_FOURTH},
    {"F1", SDLK_F1, -1, 0, 0, 1u << KEV_VOLUME_DOWN},
    {"F2", SDLK_F2, -1, 0, 0, 1u << KEV_VOLUME_UP},
    {"Escape", SDLK_ESCAPE, -1, 0, 0, 1u << KEV_QUIT},
    {"W does nothing", SDLK_w, -1, 0, 0, 0},
    {"B does nothing", SDLK_b, -1, 0, 0, 0},
    {"button 1", -1, 0, 0, 0, 1u << KEV_OK},
    {"button 2", -1, 1, 0, 0, 1u << KEV_CANCEL},
    {"button 3", -1, 2, 0, 0, 1u << KEV_THIRD},
    {"button 4", -1, 3, 0, 0, 1u << KEV_FOURTH},
    {"button 5", -1, 4, 0, 0, 1u << KEV_PAD4},
    {"button 6", -1, 5, 0, 0, 1u << KEV_PAD5},
    {"button 7", -1, 6, 0, 0, 1u << KEV_VOLUME_DOWN},
    {"button 8", -1, 7, 0, 0, 1u << KEV_VOLUME_UP},
    {"button 9", -1, 8, 0, 0, 1u << KEV_PAD8},
    {"button 10", -1, 9, 0, 0, 1u << KEV_PAD9},
    {"stick left", -1, -1, 0, -20000, 1u << KEV_LEFT},
    {"stick right", -1, -1, 0, 20000, 1u << KEV_RIGHT},
    {"stick up", -1, -1, 1, -20000, 1u << KEV_UP},
    {"stick down", -1, -1, 1, 20000, 1u << KEV_DOWN},
    {"stick barely moved", -1, -1, 1, 16384, 0},
};

// This ties the meaning of 0 in a binding slot to the default of that place. If 0 meant "no
// control" instead, a settings file from before the table would leave the player without any keys.
TEST_F(KeyBindTest, AFileWithoutATableGivesTodaysControls) {
  // A settings file as every game so far has written it: the slots of the
  // table are all 0.
  Sandbox box;
  set_default_flags();
  ASSERT_EQ(SaveGameFlag("save/config"), 0);
  // Wipes the flags in memory, so that what is checked below does not linger from
  // set_default_flags.
  ResetGameFlag();
  main_init_config();
  for (int s = 310; s < 400; ++s) ASSERT_EQ(gameflag[s], 0) << s;
  for (const ControlCase& c : kTodaysControls) {
    Hold(c);
    EXPECT_EQ(Sample(), c.events) << c.name;
  }
  // Alt+Enter is the window's.
  for (int enter : {SDLK_RETURN, SDLK_KP_ENTER})
    for (int alt : {SDLK_LALT, SDLK_RALT}) {
      std::memset(&g_fake, 0, sizeof g_fake);
      g_fake.key[enter] = 1;
      g_fake.key[alt] = 1;
      EXPECT_EQ(Sample(), 0u) << enter << " with " << alt;
    }
}

TEST_F(KeyBindTest, TheDefaultsAreStoredAsZeros) {
  // 7 is a filler that tells a slot written as 0 from one never touched, both inside the table and
  // on either side of it.
  for (int s = 0; s < GAMEFLAG_NUM; ++s) gameflag[s] = 7;
  KeyBinds d;
  DefaultKeyBinds(&d);
  WriteKeyBinds(d);
  // A place that equals its default is written as 0 and not as its key or button number, the same
  // as in a file that never held a table.
  for (int s = SAVE_KEYBIND_KEY; s < SAVE_KEYBIND_END; ++s) EXPECT_EQ(gameflag[s], 0) << s;
  // The table keeps to its slots.
  EXPECT_EQ(gameflag[SAVE_KEYBIND_KEY - 1], 7);
  for (int s = SAVE_KEYBIND_END; s < 400; ++s) EXPECT_EQ(gameflag[s], 7) << s;
}

TEST_F(KeyBindTest, AChosenTableComesBackFromTheFileAndDrivesTheGame) {
  Sandbox box;
  KeyBinds chosen;
  DefaultKeyBinds(&chosen);
  int other = -1;
  EXPECT_EQ(BindKey(&chosen, KEV_OK, 0, SDLK_b, &other), BIND_SET);
  EXPECT_EQ(BindKey(&chosen, KEV_UP, 0, SDLK_w, &other), BIND_SET);
  EXPECT_EQ(BindKey(&chosen, KEV_UP, 1, SDLK_i, &other), BIND_SET);
  // Button index 9 belonged to KEV_PAD9 and index 1 to KEV_CANCEL. The two change places, so
  // KEV_PAD9 is not left without a button.
  EXPECT_EQ(BindButton(&chosen, KEV_CANCEL, 9, &other), BIND_SWAPPED);
  EXPECT_EQ(BindStick(&chosen, KEV_UP, STICK_DOWN, &other), BIND_SWAPPED);
  // Set directly, not through BindKey, to show that writing and reading carry all the places of an
  // event.
  chosen.ev[KEV_THIRD].key[3] = SDLK_TAB;  // a place the screen does not show
  set_default_flags();
  WriteKeyBinds(chosen);
  ASSERT_EQ(SaveGameFlag("save/config"), 0);
  // Without this reset the load could do nothing and the comparison would still pass on the values
  // left in memory.
  ResetGameFlag();
  ASSERT_EQ(LoadGameFlag("save/config"), 0);
  KeyBinds back;
  ReadKeyBinds(&back);
  EXPECT_TRUE(SameBinds(back, chosen));

  // The chosen table is never handed to the input code; Sample can know of it only through the
  // loaded settings. Keys that were replaced must go dead, and X must survive although its event
  // changed buttons.
  const ControlCase now[] = {
      {"B shoots", SDLK_b, -1, 0, 0, 1u << KEV_OK},
      {"Z no longer", SDLK_z, -1, 0, 0, 0},
      {"W moves up", SDLK_w, -1, 0, 0, 1u << KEV_UP},
      {"I moves up", SDLK_i, -1, 0, 0, 1u << KEV_UP},
      {"the up arrow no longer", SDLK_UP, -1, 0, 0, 0},
      {"keypad 8 no longer", SDLK_KP8, -1, 0, 0, 0},
      {"Tab focuses", SDLK_TAB, -1, 0, 0, 1u << KEV_THIRD},
      {"button 10 cancels", -1, 9, 0, 0, 1u << KEV_CANCEL},
      {"button 2 took button 10's place", -1, 1, 0, 0, 1u << KEV_PAD9},
      {"stick down is up", -1, -1, 1, 20000, 1u << KEV_UP},
      {"stick up is down", -1, -1, 1, -20000, 1u << KEV_DOWN},
      {"X still cancels", SDLK_x, -1, 0, 0, 1u << KEV_CANCEL},
  };
  for (const ControlCase& c : now) {
    Hold(c);
    EXPECT_EQ(Sample(), c.events) << c.name;
  }
}

// One bad value for one slot. Keys take KEYBIND_KEYS slots per event, at SAVE_KEYBIND_KEY + 4 *
// row + place; buttons take one slot per row, and the stick has four. A row is a position in
// g_KeyBindEvents, not an event number.
struct Damage {
  const char* name;
  int slot, value;
};

TEST_F(KeyBindTest, EachDamagedSlotFallsBackAlone) {
  // -1 counts as damage and not as KEYBIND_NONE, so a file filled with 0xFF bytes brings the
  // defaults back instead of leaving the player with no controls. A value that is a real key, such
  // as Escape or a lock key, is turned down as well where it may not be bound.
  const Damage cases[] = {
      {"key below every key", SAVE_KEYBIND_KEY + 0, 3},
      {"key past the last", SAVE_KEYBIND_KEY + 1, SDLK_LAST},
      {"key far out", SAVE_KEYBIND_KEY + 4 * 8, 0x7fffffff},
      {"negative key", SAVE_KEYBIND_KEY + 4 * 11, -2},
      {"a file of 0xFF bytes", SAVE_KEYBIND_KEY + 4 * 0, -1},
      {"0xFF bytes on a button", SAVE_KEYBIND_PAD + 3, -1},
      {"0xFF bytes on the stick", SAVE_KEYBIND_STICK + 2, -1},
      {"Escape on a key of play", SAVE_KEYBIND_KEY + 4 * 8, SDLK_ESCAPE},
      {"a lock key", SAVE_KEYBIND_KEY + 4 * 9, SDLK_CAPSLOCK},
      {"button 0", SAVE_KEYBIND_PAD + 8, -3},
      {"button past 10", SAVE_KEYBIND_PAD + 11, 11},
      {"the smallest int", SAVE_KEYBIND_PAD + 0, -2147483647 - 1},
      {"stick 5", SAVE_KEYBIND_STICK + 0, 5},
      {"stick -7", SAVE_KEYBIND_STICK + 3, -7},
  };
  KeyBinds chosen;
  DefaultKeyBinds(&chosen);
  // Every other place holds something of the player's, which must stay.
  for (int r = 0; r < KEYBIND_EVENTS; ++r) {
    KeyBind& b = chosen.ev[g_KeyBindEvents[r]];
    // Row 0 gets a to d, row 1 gets e to h, and row 6 wraps round to y, z, a, b. Letters therefore
    // repeat between events, and reading must hand them back as stored: it checks each slot by
    // itself and does not look for duplicates.
    for (int i = 0; i < KEYBIND_KEYS; ++i) b.key[i] = SDLK_a + (4 * r + i) % 26;
    b.button = r % PAD_BUTTONS;
    // Only events that have a stick direction by default are given another one. The sum needs the
    // four directions to be numbered in a row from STICK_LEFT.
    if (b.stick) b.stick = STICK_LEFT + (r + 1) % 4;
  }
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    // Rewrites the full table, which also undoes the damage of the case before.
    WriteKeyBinds(chosen);
    gameflag[d.slot] = d.value;
    KeyBinds read, expect = chosen, defaults;
    ReadKeyBinds(&read);
    DefaultKeyBinds(&defaults);
    // Only the damaged place has its default again.
    if (d.slot < SAVE_KEYBIND_PAD) {
      // Turns the slot back into row and place: SAVE_KEYBIND_KEY + 1 is row 0, place 1, and
      // SAVE_KEYBIND_KEY + 4 * 8 is row 8, place 0.
      int r = (d.slot - SAVE_KEYBIND_KEY) / KEYBIND_KEYS, i = (d.slot - SAVE_KEYBIND_KEY) % 4;
      int e = g_KeyBindEvents[r];
      expect.ev[e].key[i] = defaults.ev[e].key[i];
    } else if (d.slot < SAVE_KEYBIND_STICK) {
      int e = g_KeyBindEvents[d.slot - SAVE_KEYBIND_PAD];
      expect.ev[e].button = defaults.ev[e].button;
    } else {
      // The order of the four stick slots, which is not the order of the key map: slot 2 is down
      // and slot 3 is right.
      const int dirs[4] = {KEV_UP, KEV_LEFT, KEV_DOWN, KEV_RIGHT};
      int e = dirs[d.slot - SAVE_KEYBIND_STICK];
      expect.ev[e].stick = defaults.ev[e].stick;
    }
    // Comparing whole tables also shows that no neighbour of the damaged slot was reset along with
    // it.
    EXPECT_TRUE(SameBinds(read, expect));
  }
}

TEST_F(KeyBindTest, NoneLeavesAPlaceEmpty) {
  // KEYBIND_NONE has to differ from 0, since 0 would bring keypad 8 back.
  gameflag[SAVE_KEYBIND_KEY + 1] = KEYBIND_NONE;  // keypad 8
  gameflag[SAVE_KEYBIND_PAD + 8] = KEYBIND_NONE;  // button 1
  gameflag[SAVE_KEYBIND_STICK + 0] = KEYBIND_NONE;
  g_fake.key[SDLK_KP8] = 1;
  g_fake.button[0] = 1;
  g_fake.axis[1] = -20000;
  // All three held controls would raise an event by default, up twice and confirm once, so 0 shows
  // that each place is really empty.
  EXPECT_EQ(Sample(), 0u);
  g_fake.key[SDLK_UP] = 1;
  EXPECT_EQ(Sample(), 1u << KEV_UP);
}

// place matters for keys only. other is the event that gave up the control, or the one that keeps
// it when a volume control is refused; -1 means that no other event is involved.
struct BindCase {
  const char* name;
  int kind;  // 0 key, 1 button, 2 stick
  int event, place, control;
  int result, other;
};

TEST_F(KeyBindTest, AControlIsNeverOnTwoEvents) {
  enum { KEY, BUTTON, STICK };
  // Moving a key within one event is BIND_SET and not a swap: keypad 8 put on place 0 of KEV_UP
  // concerns no second event. Escape and F12 are refused with -1, while F1 is refused with the
  // name of its holder.
  const BindCase cases[] = {
      {"a free key", KEY, KEV_OK, 0, SDLK_b, BIND_SET, -1},
      {"the key it has", KEY, KEV_OK, 0, SDLK_z, BIND_SAME, -1},
      {"another action's key swaps", KEY, KEV_OK, 0, SDLK_x, BIND_SWAPPED, KEV_CANCEL},
      {"its own second key changes places", KEY, KEV_UP, 0, SDLK_KP8, BIND_SET, -1},
      {"a volume key stays", KEY, KEV_OK, 0, SDLK_F1, BIND_REFUSED, KEV_VOLUME_DOWN},
      {"Escape stays", KEY, KEV_OK, 0, SDLK_ESCAPE, BIND_REFUSED, -1},
      {"F12 is kept", KEY, KEV_FOURTH, 1, SDLK_F12, BIND_REFUSED, -1},
      {"no key on the volume", KEY, KEV_VOLUME_UP, 0, SDLK_b, BIND_REFUSED, -1},
      {"no fifth place", KEY, KEV_OK, 4, SDLK_b, BIND_REFUSED, -1},
      {"a free button", BUTTON, KEV_UP, 0, 4, BIND_SWAPPED, KEV_PAD4},
      {"its own button", BUTTON, KEV_OK, 0, 0, BIND_SAME, -1},
      {"another action's button", BUTTON, KEV_OK, 0, 3, BIND_SWAPPED, KEV_FOURTH},
      {"a volume button stays", BUTTON, KEV_OK, 0, 6, BIND_REFUSED, KEV_VOLUME_DOWN},
      {"button 11", BUTTON, KEV_OK, 0, 10, BIND_REFUSED, -1},
      {"stick of another direction", STICK, KEV_UP, 0, STICK_LEFT, BIND_SWAPPED, KEV_LEFT},
      {"its own stick", STICK, KEV_DOWN, 0, STICK_DOWN, BIND_SAME, -1},
      {"the stick does not shoot", STICK, KEV_OK, 0, STICK_UP, BIND_REFUSED, -1},
  };
  for (const BindCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyBinds b, before;
    DefaultKeyBinds(&b);
    before = b;
    // -2 is expected by no case, so the check on other also proves that the call wrote to it, even
    // when the answer is -1.
    int other = -2;
    int result = c.kind == KEY      ? BindKey(&b, c.event, c.place, c.control, &other)
                 : c.kind == BUTTON ? BindButton(&b, c.event, c.control, &other)
                                    : BindStick(&b, c.event, c.control, &other);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(other, c.other);
    // A refusal must not leave a half-done change behind: the table has to match the copy byte for
    // byte.
    if (result == BIND_REFUSED || result == BIND_SAME) {
      EXPECT_TRUE(SameBinds(b, before));
      continue;
    }
    // The control is where it was put and nowhere else; what stood there
    // went to where the control came from.
    int count = 0;
    // Walks all key events, not just the bindable ones, to catch a stray copy anywhere. The test
    // on kind keeps the three sorts of number apart, as a button and a stick direction may share a
    // value.
    for (int e = 0; e < KEY_EVENT_NUM; ++e) {
      for (int i = 0; i < KEYBIND_KEYS; ++i) count += c.kind == KEY && b.ev[e].key[i] == c.control;
      count += c.kind == BUTTON && b.ev[e].button == c.control;
      count += c.kind == STICK && b.ev[e].stick == c.control;
    }
    // 0 would mean that the control got lost, 2 that it was left behind on its old event.
    EXPECT_EQ(count, 1);
    const KeyBind &now = b.ev[c.event], &was = before.ev[c.event];
    if (c.kind == KEY) {
      EXPECT_EQ(now.key[c.place], c.control);
      if (c.other >= 0) {
        int moved = 0;
        // Looks for the very place the key came from. When KEV_OK takes X, the place of KEV_CANCEL
        // that held X must now hold Z.
        for (int i = 0; i < KEYBIND_KEYS; ++i)
          moved +=
              before.ev[c.other].key[i] == c.control && b.ev[c.other].key[i] == was.key[c.place];
        EXPECT_EQ(moved, 1);
      }
    } else if (c.kind == BUTTON) {
      EXPECT_EQ(now.button, c.control);
      if (c.other >= 0) {
        // Button index 3 goes to KEV_OK, so KEV_FOURTH must end up with index 0, the one KEV_OK
        // had.
        EXPECT_EQ(b.ev[c.other].button, was.button);
      }
    } else {
      EXPECT_EQ(now.stick, c.control);
      if (c.other >= 0) {
        // KEV_UP takes STICK_LEFT, so KEV_LEFT must now answer to STICK_UP; no direction of the
        // stick goes unused.
        EXPECT_EQ(b.ev[c.other].stick, was.stick);
      }
    }
  }
}

}  // namespace
