// Drives the play scene one logic frame at a time with scripted buttons, for
// the play-scene tests.
#pragma once

#include <gtest/gtest.h>

#include "support/keys.h"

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
