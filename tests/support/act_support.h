// Drives the play scene one logic frame at a time with scripted buttons, for
// the play-scene tests.
#pragma once

#include <gtest/gtest.h>

// Buttons of pad 0 as bits of a per-frame mask.
enum ActButtonBit : unsigned {
  AB_UP = 1u << 0,
  AB_DOWN = 1u << 1,
  AB_LEFT = 1u << 2,
  AB_RIGHT = 1u << 3,
  AB_SHOT = 1u << 4,     // Z
  AB_MANDARA = 1u << 5,  // X
  AB_FOCUS = 1u << 6,    // C
  AB_PAUSE = 1u << 7,    // V
};

// Settings defaults with the given difficulty, debug switches off, the random
// generator at a fixed state, the scripted input source, and a fresh game.
void ActTestReset(int difficulty);
// Samples the input with these buttons held (KeyInput), then runs act_main.
void ActTestFrame(unsigned buttons);
void ActTestFrames(int n, unsigned buttons);
// Only samples the input (for tests that call the passes directly).
void ActTestInput(unsigned buttons);
// Back to the SDL devices.
void ActTestRestoreInput();

// A live enemy shot at (x, y), standing still.
int ActTestPlaceEneshot(int x, int y);

// Fixture: a fresh NORMAL game per test.
class ActTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
