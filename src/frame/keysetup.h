// The key and pad setup ("tessaroon --keys"): a screen of its own, outside
// the game's scenes, that shows which key and pad button does what and lets
// the player choose others. It runs on the scene loop with a table of its
// own and keeps what was chosen in the settings file as the game does.
#pragma once

#include "frame/scene.h"

// The setup's scene table: its one screen stands at the title's id.
extern const SceneHooks g_KeySetupHooks[SCENE_NUM];

// The screen's rows: the eight actions, then the three entries.
enum {
  KEYSETUP_ACTIONS = 8,
  KEYSETUP_ROW_WASD = 8,
  KEYSETUP_ROW_DEFAULTS = 9,
  KEYSETUP_ROW_EXIT = 10,
  KEYSETUP_ROWS = 11,
};
// The columns of an action's row: its key, its second key, its pad control.
enum { KEYSETUP_COL_KEY = 0, KEYSETUP_COL_ALSO = 1, KEYSETUP_COL_PAD = 2, KEYSETUP_COLS = 3 };
// Frames the screen waits for a key or button before it gives up.
enum { KEYSETUP_WAIT_FRAMES = 300 };

// Where the cursor is and whether the screen waits for a control; the
// message line under the entries.
struct KeySetupState {
  int row, col;
  int waiting;  // frames left to press the new control, 0 when not waiting
  char message[64];
};
const KeySetupState& GetKeySetupState();

// Asks the scene loop for the setup screen.
void StartKeySetup();
// Runs the setup until the player leaves; saves only when something changed.
void RunKeySetup();
// 1 when this run of the program is the setup, which saves on its own.
int KeySetupRunning();
// The setup's run is over (the shutdown calls it instead of saving).
void EndKeySetup();
