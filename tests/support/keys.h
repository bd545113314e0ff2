// Keys a scripted test frame holds, as bits of one mask, and the raw input
// sampling that holds them; the fixture of the input layer's own tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/function.h"
#include "save/gameflag.h"

enum TestKey : unsigned {
  TK_UP = 1u << 0,
  TK_DOWN = 1u << 1,
  TK_LEFT = 1u << 2,
  TK_RIGHT = 1u << 3,
  TK_Z = 1u << 4,  // first button: shot, OK
  TK_X = 1u << 5,  // second button: mandara, cancel
  TK_C = 1u << 6,  // third button: focus
  TK_V = 1u << 7,  // fourth button: pause
};

// Presses exactly the keyboard keys of the mask in a raw input sampling; the
// other keys and the joystick are left as they are.
void HoldTestKeys(unsigned keys, RawInput* in);

// A control held on the fake devices (a keyboard key and a joystick button,
// each -1 for none, and an axis at a value) and the key events it raises.
struct ControlCase {
  const char* name;
  int key, button, axis, value;
  unsigned events;
};

// What the input seam reads in FakeInputTest.
extern RawInput g_fake;

// Input through the seam from g_fake, everything released at the start; the
// settings array is kept and put back around each test.
class FakeInputTest : public ::testing::Test {
 protected:
  // The settings a test starts from, made before the input starts.
  virtual void StartSettings() = 0;
  void SetUp() override;
  void TearDown() override;
  // The key events held with the fake devices as they are, as a bit set.
  unsigned Sample();
  // Releases everything on the fake devices, then holds c.
  void Hold(const ControlCase& c);

 private:
  int saved_[GAMEFLAG_NUM];
};
