// Fuzz target: the settings loader on the file's bytes in memory with the
// start-up's defaults and mends, then what reads the slots every frame: the
// key map, the volume keys, the play-time clock.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/scene.h"
#include "fuzz/fuzz_common.h"
#include "platform/function.h"
#include "save/gameflag.h"

static void HoldEverything(RawInput* in, void*) {
  memset(in->key, 1, sizeof(in->key));
  in->key[SDLK_ESCAPE] = 0;
  in->axis[0] = 32767;
  in->axis[1] = -32768;
  memset(in->button, 1, sizeof(in->button));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenHeadlessVideo();
  LoadGameFlagStart(data, static_cast<long>(size));
  if (!KeyMap0Usable()) __builtin_trap();  // the start-up mend always leaves a map that plays
  // ... and values the game can use in the slots it reads.
  int start_volume = GetSaveDate(SAVE_START_VOLUME), difficulty = GetSaveDate(SAVE_DIFFICULTY);
  if (start_volume < 0 || start_volume > 128 || difficulty < 0 || difficulty > 3) __builtin_trap();
  if (GetSaveDate(SAVE_PLAY_HOURS) < 0 || GetSaveDate(SAVE_PLAY_HOURS) > 999) __builtin_trap();
  SetInputSource(HoldEverything, nullptr);
  SetFrameWait(0);
  // Nothing held before: the frame pushes every key, the volume keys too.
  for (int i = 0; i < KEY_EVENT_NUM; ++i) key_eventPress_old[i] = 0;
  // One frame: every key pushed, the volume keys and the play clock with it.
  KeyInput();
  system_keys();
  FPSWait();
  // Map 0, another map, and a map number out of range (read as map 0); the
  // rules of reading do not change from frame to frame.
  static const int kMaps[] = {0, 3, 7};
  for (int map : kMaps)
    for (int button = -1; button <= 12; ++button) {
      if (IsPushKey(map, button) > 1 || IsPressKey(map, button) > 1) __builtin_trap();
    }
  int volume = GetSaveDate(SAVE_VOLUME);
  if (volume < 0 || volume > 128) __builtin_trap();  // the keys clamp it
  SetInputSource(nullptr, nullptr);
  return 0;
}
