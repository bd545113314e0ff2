// Fuzz target: the settings loader on the file's bytes in memory, then what
// reads the slots every frame: the key map, the volume keys, the play-time
// clock.
#include <cstddef>
#include <cstdint>

#include "frame/scene.h"
#include "fuzz/fuzz_common.h"
#include "platform/function.h"
#include "save/gameflag.h"

static void HoldEverything(RawInput* in, void*) {
  for (int k = 0; k < SDLK_LAST; ++k) in->key[k] = 1;
  in->key[SDLK_ESCAPE] = 0;
  in->axis[0] = 32767;
  in->axis[1] = -32768;
  for (int b = 0; b < 10; ++b) in->button[b] = 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenHeadlessVideo();
  ResetGameFlag();
  LoadGameFlagImage(data, size);
  SetInputSource(HoldEverything, nullptr);
  SetFrameWait(0);
  // Nothing held before: the first frame pushes every key, the volume keys too.
  for (int i = 0; i < KEY_EVENT_NUM; ++i) key_eventPress_old[i] = 0;
  for (int frame = 0; frame < 2; ++frame) {
    KeyInput();
    for (int map = -1; map <= 4; ++map)
      for (int button = -1; button <= 12; ++button) {
        if (IsPushKey(map, button) > 1 || IsPressKey(map, button) > 1) __builtin_trap();
      }
    system_keys();
    FPSWait();
    int volume = GetSaveDate(SAVE_VOLUME);
    if (frame > 0 && (volume < 0 || volume > 128)) __builtin_trap();  // the keys clamp it
  }
  SetInputSource(nullptr, nullptr);
  return 0;
}
