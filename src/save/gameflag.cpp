// The settings array and its file, and the reader for the debug switches.
#include "save/gameflag.h"

#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/gamefile.h"
#include "save/savefile.h"

int gameflag[GAMEFLAG_NUM];
int g_DebugDisp;
int g_DebugMuteki;
int g_DebugKey;

// Reads one slot; callers pass the constant slot numbers of the game.
int GetSaveDate(int slot) {
  return gameflag[slot];
}

// Stores one slot.
void SetSaveDate(int slot, int value) {
  gameflag[slot] = value;
}

// Adds to a slot with 32-bit wrap-around, done in unsigned so a counter that
// runs past the top wraps instead of overflowing.
int AddSaveDate(int slot, int delta) {
  uint32_t sum = (uint32_t)gameflag[slot] + (uint32_t)delta;
  gameflag[slot] = (int)sum;
  return gameflag[slot];
}

// Clears every slot.
void ResetGameFlag() {
  memset(gameflag, 0, sizeof(gameflag));
}

// Reads up to 4096 bytes of little-endian slots. A short file fills only the
// slots it holds whole; the others keep their value. -1 leaves the array
// untouched.
int LoadGameFlag(const char* path) {
  unsigned char raw[GAMEFLAG_FILE_SIZE];
  // Anything but a regular file in the way (a directory, a FIFO, a device)
  // counts as missing, so the game starts from the defaults.
  long n = ReadGameFile(path, raw, sizeof(raw), SIZE_MAX);
  if (n < 0) return -1;
  LoadGameFlagImage(raw, static_cast<size_t>(n));
  return 0;
}

void LoadGameFlagImage(const unsigned char* raw, size_t got) {
  if (got > GAMEFLAG_FILE_SIZE) got = GAMEFLAG_FILE_SIZE;
  for (size_t s = 0; s < got / 4; ++s) {
    const unsigned char* p = raw + s * 4;
    gameflag[s] = (int)(p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24));
  }
}

// The settings image as the body of the file.
static int write_image(int fd, void* raw) {
  return WriteAll(fd, raw, GAMEFLAG_FILE_SIZE);
}

int SaveTempPattern(const char* path, char* out, size_t size) {
  const char* slash = strrchr(path, '/');
  int dir_len = slash ? (int)(slash - path + 1) : 0;
  const char* base = path + dir_len;
  int n = snprintf(out, size, "%.*s%s%s.XXXXXX", dir_len, path, SAVE_TEMP_PREFIX, base);
  return n >= 0 && (size_t)n < size ? 0 : -1;
}

// Writes the 4096-byte image through a whole-file replacement, so a crash or
// a full disk never leaves a truncated settings file behind.
int SaveGameFlag(const char* path) {
  unsigned char raw[GAMEFLAG_FILE_SIZE];
  for (int i = 0; i < GAMEFLAG_NUM; ++i) {
    uint32_t v = (uint32_t)gameflag[i];
    raw[i * 4 + 0] = (unsigned char)(v & 0xFF);
    raw[i * 4 + 1] = (unsigned char)((v >> 8) & 0xFF);
    raw[i * 4 + 2] = (unsigned char)((v >> 16) & 0xFF);
    raw[i * 4 + 3] = (unsigned char)((v >> 24) & 0xFF);
  }
  return WriteFileAtomic(path, write_image, raw);
}

// Reads one decimal switch from the text of a debug-switch file, taken as
// lines of at most 255 characters (a longer line is several pieces, each
// looked at by itself): the first piece that holds the key decides; its
// first "=" must be followed by a digit. A run of digits too long for an
// int reads as the largest int.
int GetConfigText(const char* text, size_t len, const char* key) {
  char buf[256];
  size_t at = 0;
  int found = 0;
  while (at < len && !found) {
    // The next piece: up to and with its newline, at most 255 characters.
    size_t n = len - at < sizeof(buf) - 1 ? len - at : sizeof(buf) - 1;
    const char* newline = static_cast<const char*>(memchr(text + at, '\n', n));
    if (newline) n = static_cast<size_t>(newline - (text + at)) + 1;
    memcpy(buf, text + at, n);
    buf[n] = '\0';
    at += n;
    found = strstr(buf, key) != nullptr;
  }
  if (!found) return 0;
  const char* eq = strchr(buf, '=');
  if (!eq) return 0;
  const char* p = eq + 1;
  int value = 0;
  while (*p >= '0' && *p <= '9') {
    int digit = *p - '0';
    if (value > (INT_MAX - digit) / 10) return INT_MAX;
    value = value * 10 + digit;
    ++p;
  }
  return value;
}

// The whole debug-switch file in memory (free it), or null when there is
// none: a missing file, one that is not a regular file, or one larger than
// any list of switches is.
static char* read_debug_file(const char* path, size_t* len) {
  char* text = static_cast<char*>(malloc(DEBUG_FILE_MAX));
  if (!text) return nullptr;
  long n = ReadGameFile(path, text, DEBUG_FILE_MAX, DEBUG_FILE_MAX);
  if (n < 0) {
    free(text);
    return nullptr;
  }
  *len = static_cast<size_t>(n);
  return text;
}

// One switch of a debug-switch file, or 0.
int GetConfig(const char* path, const char* key) {
  size_t len = 0;
  char* text = read_debug_file(path, &len);
  if (!text) return 0;
  int value = GetConfigText(text, len, key);
  free(text);
  return value;
}

// Key map 0 of a first run: up, down, left, right, Z, X, C, V, then the
// joystick's buttons 5, 4, 9 and 8.
static const int kDefaultKeyMap0[KEYMAP_BUTTONS] = {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9};

static void set_default_keymap0() {
  for (int k = 0; k < KEYMAP_BUTTONS; ++k) gameflag[SAVE_KEYMAP0 + k] = kDefaultKeyMap0[k];
}

// Settings of a first run.
void set_default_flags() {
  ResetGameFlag();
  gameflag[1] = 0;
  gameflag[2] = 0;
  set_default_keymap0();
  gameflag[51] = 2;
  gameflag[SAVE_VOLUME] = 128;
  gameflag[53] = 128;
  gameflag[54] = 128;
  gameflag[55] = 128;
  gameflag[SAVE_START_VOLUME] = 59;
  gameflag[SAVE_WINDOW_SCALE] = 59;
  gameflag[62] = 59;
  gameflag[63] = 99;
  gameflag[SAVE_DIFFICULTY] = 1;
  gameflag[200] = 0;
}

// The values the game can use in the slots it reads, and what takes the
// place of any other value: the first run's, or 1 for the window scale,
// whose first-run 59 only stands until the command line replaces it.
struct SlotRange {
  int slot, lo, hi, fallback;
};
static const SlotRange kSlotRanges[] = {
    {SAVE_VOLUME, 0, 128, 128},
    {SAVE_PLAY_FRAMES, 0, 59, 0},
    {SAVE_PLAY_SECONDS, 0, 59, 0},
    {SAVE_PLAY_MINUTES, 0, 59, 0},
    {SAVE_PLAY_HOURS, 0, 999, 0},
    {SAVE_START_VOLUME, 0, 128, 59},
    {SAVE_WINDOW_SCALE, 1, 2, 1},
    {SAVE_DIFFICULTY, 0, 3, 1},
    {SAVE_HISCORE_EASY, 0, INT_MAX, 0},
    {SAVE_HISCORE_EASY + 1, 0, INT_MAX, 0},
    {SAVE_HISCORE_EASY + 2, 0, INT_MAX, 0},
    {SAVE_HISCORE_EASY + 3, 0, INT_MAX, 0},
    {SAVE_ENEMY_BULLET, 0, INT_MAX, 0},
    {SAVE_OUT_BULLET, 0, INT_MAX, 0},
    {SAVE_PLAYER_SHOT, 0, INT_MAX, 0},
    {SAVE_OUT_SHOT, 0, INT_MAX, 0},
    {SAVE_DEATH_ENEMY, 0, INT_MAX, 0},
    {SAVE_OUT_ENEMY, 0, INT_MAX, 0},
    {SAVE_MISS, 0, INT_MAX, 0},
    {SAVE_MANDARA, 0, INT_MAX, 0},
    {SAVE_CLEAR, 0, INT_MAX, 0},
    {SAVE_GAMEOVER, 0, INT_MAX, 0},
};

void MendGameFlag() {
  for (const SlotRange& r : kSlotRanges) {
    int v = gameflag[r.slot];
    if (v < r.lo || v > r.hi) gameflag[r.slot] = r.fallback;
  }
  MendKeyMap0();
}

void LoadGameFlagStart(const unsigned char* raw, long got) {
  set_default_flags();
  if (got < 0) return;
  LoadGameFlagImage(raw, static_cast<size_t>(got));
  MendGameFlag();
}

int KeyMap0Usable() {
  for (int k = 0; k < KEYMAP_BUTTONS; ++k) {
    int ev = gameflag[SAVE_KEYMAP0 + k];
    if (ev < 0 || ev >= 20) return 0;  // the 20 key events
  }
  // The four directions each need a key of their own, and no button of play
  // (shot, mandara, focus, pause) may ride on a direction: with those, the
  // player can no longer move or choose in the menus. Two buttons of play on
  // one key are a player's own choice and are kept.
  unsigned directions = 0;
  for (int k = 0; k < 4; ++k) {  // up, down, left, right
    unsigned bit = 1u << gameflag[SAVE_KEYMAP0 + k];
    if (directions & bit) return 0;
    directions |= bit;
  }
  for (int k = 4; k < 8; ++k)
    if (directions & (1u << gameflag[SAVE_KEYMAP0 + k])) return 0;
  return 1;
}

void MendKeyMap0() {
  if (!KeyMap0Usable()) set_default_keymap0();
}

// Start-up: the saved settings over the defaults, then the debug switches.
void main_init_config() {
  unsigned char raw[GAMEFLAG_FILE_SIZE];
  LoadGameFlagStart(raw, ReadGameFile("save/config", raw, sizeof(raw), SIZE_MAX));
  gameflag[SAVE_FIXED121] = 50;
  // The file is read once for all three switches.
  size_t len = 0;
  char* text = read_debug_file("debug.txt", &len);
  g_DebugDisp = text ? GetConfigText(text, len, "DebugDisp") : 0;
  g_DebugMuteki = text ? GetConfigText(text, len, "DebugMuteki") : 0;
  g_DebugKey = text ? GetConfigText(text, len, "DebugKey") : 0;
  free(text);
}
