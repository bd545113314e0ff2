/*
 * Builds damaged and default settings images, and walks the game through its scenes with scripted
 * keys while checking how it copes with them. RunHeadless calls WalkInput to supply the keys and
 * WalkAfter to check the results, and both share one WalkState. WalkInput tracks the scene, its
 * visit count and the frames spent there, WalkKeys turns these into keys, and WalkAfter collects
 * the faults that BadRunWalk returns.
 */
#include "support/badinput_support.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "frame/scene.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"
#include "support/support.h"

// A xorshift generator, so the same seed gives the same bytes on each run. Zero would stay zero
// through every shift, hence the replacement by 1.
std::string BadJunk(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  uint32_t x = seed ? seed : 1u;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s[i] = (char)(x >> 24);
  }
  return s;
}

int32_t BadSlot(const std::string& image, int slot) {
  uint32_t v = 0;
  // Slots are four bytes, lowest first: 02 01 00 00 reads as 258. The unsigned char cast keeps a
  // byte such as 0xFF from being sign-extended over the other bits. The image must reach past the
  // slot's last byte.
  for (int b = 0; b < 4; ++b) v |= (uint32_t)(unsigned char)image[(size_t)slot * 4 + b] << (8 * b);
  return (int32_t)v;
}

void BadSetSlot(std::string* image, int slot, int32_t value) {
  uint32_t v = (uint32_t)value;
  // The inverse of BadSlot: -5 is stored as FB FF FF FF.
  for (int b = 0; b < 4; ++b) (*image)[(size_t)slot * 4 + b] = (char)((v >> (8 * b)) & 0xFF);
}

std::string BadDefaultImage() {
  static const int keymap0[12] = {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9};
  // Slots not set below stay zero.
  std::string img(GAMEFLAG_FILE_SIZE, '\0');
  for (int k = 0; k < 12; ++k) BadSetSlot(&img, SAVE_KEYMAP0 + k, keymap0[k]);
  BadSetSlot(&img, 51, 2);
  BadSetSlot(&img, SAVE_VOLUME, 128);
  for (int s = 53; s <= 55; ++s) BadSetSlot(&img, s, 128);
  BadSetSlot(&img, SAVE_START_VOLUME, 59);
  BadSetSlot(&img, SAVE_WINDOW_SCALE, 59);
  BadSetSlot(&img, 62, 59);
  BadSetSlot(&img, 63, 99);
  BadSetSlot(&img, SAVE_DIFFICULTY, 1);
  return img;
}

// Tells whether file modes bind this process, by trying to open a file of mode 0. Root can open it
// anyway, which gives false, as does a failure to make the directory.
bool BadModesBind() {
  std::string probe = MakeTempDir("badinput-modes");
  if (probe.empty()) return false;
  std::string file = probe + "/f";
  PutFile(file, "x");
  chmod(file.c_str(), 0);
  int fd = open(file.c_str(), O_RDONLY);
  bool binds = fd < 0;
  if (fd >= 0) close(fd);
  chmod(file.c_str(), 0600);
  RemoveTree(probe);
  return binds;
}

// ---- The walk -----------------------------------------------------------------

namespace {

// One bit per key, so WalkKeys can return several held together.
enum WalkKey {
  WK_UP = 1 << 0,
  WK_DOWN = 1 << 1,
  WK_LEFT = 1 << 2,
  WK_RIGHT = 1 << 3,
  WK_Z = 1 << 4,
  WK_X = 1 << 5,
  WK_C = 1 << 6,
  WK_V = 1 << 7,
  WK_F1 = 1 << 8,
  WK_F2 = 1 << 9,
};

struct WalkState {
  BadWalk out;
  int scene = -1;  // scene of the frame being run
  int t = 0;       // frames since that scene was entered
  int visits[SCENE_NUM] = {};
  int full = 1;  // every scene, or only logo, title and play
};

enum { kPlayFrames = 120 };

// The keys of one frame, by scene, visit and frames spent in the scene.
int WalkKeys(const WalkState& w) {
  const int t = w.t;
  switch (w.scene) {
    case SCENE_LOGO:
      if (w.visits[SCENE_LOGO] == 1 && t == 4) return WK_F2;
      if (w.visits[SCENE_LOGO] == 1 && t == 6) return WK_F1;
      // Skip with Z; should the key map ignore it, X, then up.
      if (t >= 12 && (t - 12) % 12 == 0) return WK_Z;
      // The three keys take turns four frames apart: Z at 12, X at 16, up at 20, then Z again at
      // 24.
      if (t >= 12 && (t - 12) % 12 == 4) return WK_X;
      if (t >= 12 && (t - 12) % 12 == 8) return WK_UP;
      return 0;
    case SCENE_TITLE:
      // The short walk uses case 3 on every visit, so it always starts a game. The full walk takes
      // a different menu entry on each of its first three visits and EXIT from the fourth on.
      switch (w.full ? w.visits[SCENE_TITLE] : 3) {
        case 1:
          if (t >= 2 && t < 20) return WK_X;  // the status display
          if (t == 22) return WK_DOWN;
          if (t == 24) return WK_Z;  // HOW TO PLAY
          return 0;
        case 2:
          if (t == 2 || t == 4) return WK_DOWN;
          if (t == 6) return WK_Z;  // CREDITS
          return 0;
        case 3:
          if (w.full) return t == 2 ? WK_Z : 0;  // GAME START
          if (t >= 2 && t < 20) return WK_X;     // the status display
          return t == 22 ? WK_Z : 0;
        default:
          if (t == 2) return WK_UP;
          if (t == 4) return WK_Z;  // EXIT
          return 0;
      }
    case SCENE_OPTION:
      if (t == 3 || t == 6) return WK_Z;
      if (t >= 10 && t % 5 == 0) return WK_X;
      return 0;
    case SCENE_CREDITS:
      if (t == 8) return WK_X;
      if (t > 8 && t % 10 == 0) return WK_Z;
      return 0;
    case SCENE_ACT: {
      if (t < kPlayFrames) {
        static const int kDirs[4] = {WK_UP, WK_RIGHT, WK_DOWN, WK_LEFT};
        // Z is held throughout while the direction changes every 20 frames: up for 0 to 19, right
        // for 20 to 39, and up again from 80.
        int keys = WK_Z | kDirs[(t / 20) % 4];
        if (t == 30 || t == 90) keys |= WK_X;  // the mandara
        if (t >= 60 && t < 80) keys |= WK_C;
        return keys;
      }
      if (t == kPlayFrames + 4) return WK_V;  // pause
      if (t == kPlayFrames + 8 || t == kPlayFrames + 12) return WK_DOWN;
      if (t == kPlayFrames + 16) return WK_Z;  // RETURN TO TITLE
      return 0;
    }
    case SCENE_ENDING:
      return t == 20 ? WK_X : 0;
    default:
      return 0;
  }
}

void WalkInput(int, RawInput* in, void* user) {
  WalkState* w = static_cast<WalkState*>(user);
  // Compared with the last sample's scene, a changed request starts a new visit at t = 0. The
  // initial -1 makes the first sample count as an entry too.
  int now = g_scene_req;
  if (now != w->scene) {
    w->scene = now;
    w->t = 0;
    if (now >= 0 && now < SCENE_NUM) w->visits[now] += 1;
  } else {
    w->t += 1;
  }
  int k = WalkKeys(*w);
  // All ten keys are written each time, so a key given for a single t is released at the next
  // sample.
  in->key[SDLK_UP] = (k & WK_UP) != 0;
  in->key[SDLK_DOWN] = (k & WK_DOWN) != 0;
  in->key[SDLK_LEFT] = (k & WK_LEFT) != 0;
  in->key[SDLK_RIGHT] = (k & WK_RIGHT) != 0;
  in->key[SDLK_z] = (k & WK_Z) != 0;
  in->key[SDLK_x] = (k & WK_X) != 0;
  in->key[SDLK_c] = (k & WK_C) != 0;
  in->key[SDLK_v] = (k & WK_V) != 0;
  in->key[SDLK_F1] = (k & WK_F1) != 0;
  in->key[SDLK_F2] = (k & WK_F2) != 0;
}

// A sound request that got through while sound is off.
bool SoundLeaks() {
  if (sound_use) return false;
  if (musicPlayNum != -1) return true;
  for (int c = 0; c < SOUND_CHANNEL_NUM; ++c) {
    if (chunkChannel[c] != -1) return true;
  }
  int freq;
  Uint16 fmt;
  int ch;
  // Mix_QuerySpec returns 0 when no audio device is open, and the playing checks are then skipped.
  if (Mix_QuerySpec(&freq, &fmt, &ch) && (Mix_Playing(-1) > 0 || Mix_PlayingMusic())) return true;
  return false;
}

void WalkAfter(int, void* user) {
  WalkState* w = static_cast<WalkState*>(user);
  // One bit per scene seen, so scene 3 adds 8; the bound keeps the shift within 32 bits.
  if (g_scene >= 0 && g_scene < 32) w->out.scenes |= 1u << g_scene;
  for (int k = 0; k < 12; ++k) {
    int ev = gameflag[SAVE_KEYMAP0 + k];
    // A key map entry outside the key events must never read as held or pushed; each one that does
    // counts once per frame.
    if ((ev < 0 || ev >= KEY_EVENT_NUM) && (IsPressKey(0, k) || IsPushKey(0, k)))
      w->out.keymap_faults += 1;
  }
  if (SoundLeaks()) w->out.sound_faults += 1;
}

}  // namespace

BadWalk BadRunWalk(int max_frames, int full) {
  WalkState w;
  w.full = full;
  HeadlessRun a = {SCENE_LOGO, max_frames, WalkInput, WalkAfter, &w};
  w.out.frames = RunHeadless(a);
  if (w.out.frames < max_frames) {
    // The loop ended at EXIT: once more from the ending, back through the logo to EXIT.
    w.scene = -1;
    // Only the frames left over are given to this run: 400 used of 1000 leaves 600. The visit
    // counts carry over, so the full walk does not repeat its earlier title choices.
    HeadlessRun b = {SCENE_ENDING, max_frames - w.out.frames, WalkInput, WalkAfter, &w};
    int ran = RunHeadless(b);
    w.out.frames += ran;
    // True only if the second run stopped early as well, leaving the total below the limit.
    w.out.ended = w.out.frames < max_frames;
  }
  return w.out;
}
