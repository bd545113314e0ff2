// The settings array: 1024 signed 32-bit slots kept in "save/config"
// (4096 bytes, little-endian, no header), and the debug switches of "debug.txt".
#pragma once

#include <cstddef>

enum { GAMEFLAG_NUM = 1024, GAMEFLAG_FILE_SIZE = 4096 };
// A debug-switch file larger than this is not one.
enum { DEBUG_FILE_MAX = 1 << 20 };
enum { KEYMAP_BUTTONS = 12 };

// Slots the game uses.
enum SAVE_SLOT {
  SAVE_KEYMAP0 = 3,       // key map m, button k: slot 3 + 12 m + k
  SAVE_VOLUME = 52,       // volume changed with the volume keys
  SAVE_PLAY_FRAMES = 56,  // play time: frames, seconds, minutes, hours
  SAVE_PLAY_SECONDS = 57,
  SAVE_PLAY_MINUTES = 58,
  SAVE_PLAY_HOURS = 59,
  SAVE_START_VOLUME = 60,  // volume applied at start-up
  SAVE_WINDOW_SCALE = 61,
  SAVE_DIFFICULTY = 64,  // 0 EASY, 1 NORMAL, 2 HARD, 3 ENDRESS
  SAVE_FIXED121 = 121,
  SAVE_HISCORE_EASY = 201,  // 201..204 by difficulty
  SAVE_ENEMY_BULLET = 205,
  SAVE_OUT_BULLET = 206,
  SAVE_PLAYER_SHOT = 207,
  SAVE_OUT_SHOT = 208,
  SAVE_DEATH_ENEMY = 209,
  SAVE_OUT_ENEMY = 210,
  SAVE_MISS = 212,
  SAVE_MANDARA = 213,
  SAVE_CLEAR = 214,
  SAVE_GAMEOVER = 215,
};

extern int gameflag[GAMEFLAG_NUM];
extern int g_DebugDisp;
extern int g_DebugMuteki;
extern int g_DebugKey;

int GetSaveDate(int slot);
void SetSaveDate(int slot, int value);
int AddSaveDate(int slot, int delta);

void ResetGameFlag();
int LoadGameFlag(const char* path);
// The same from the file's bytes already in memory (at most 4096 are taken).
void LoadGameFlagImage(const unsigned char* raw, size_t n);
// The settings of a start from a file's first got bytes (got < 0: there is
// no file): the first run's settings, then every slot the file holds whole,
// then MendGameFlag, so that a short or damaged file still leaves a game
// that plays with sound. Every value the game can use is kept as read.
void LoadGameFlagStart(const unsigned char* raw, long got);
// Puts the first run's value in each slot the game reads whose value it
// cannot use (a volume outside 0..128, a difficulty outside 0..3, a window
// scale other than 1 or 2, a play-time field outside its clock range, a
// negative high score or statistic; the window scale gets 1), and the
// default key map 0 in place of one that cannot drive the game.
void MendGameFlag();
int SaveGameFlag(const char* path);
// SaveGameFlag first writes "DIR/.tessaroon-save-NAME.XXXXXX" (mkstemp fills
// in the Xs) next to "DIR/NAME", a name no player gives a file of their own,
// so that the clean-up of a killed save never takes one of theirs.
#define SAVE_TEMP_PREFIX ".tessaroon-save-"
// That name for a path, Xs still in place; -1 when it does not fit.
int SaveTempPattern(const char* path, char* out, size_t size);
int GetConfig(const char* path, const char* key);
// The same switch out of the file's text already in memory.
int GetConfigText(const char* text, size_t len, const char* key);

// The settings of a first run: every slot 0 but those with a default.
void set_default_flags();
// Whether key map 0 can drive the game: every button on a key event 0..19,
// the four directions on four different ones, and none of the buttons of
// play on a direction's.
int KeyMap0Usable();
// Puts the default key map 0 in place of one that cannot drive the game.
void MendKeyMap0();
// Start-up: "save/config" through LoadGameFlagStart, then "debug.txt".
void main_init_config();
