// Fuzz target: the settings-file loader, then the title and a few play frames
// drawn from the real sprite sheets, reading whatever the damaged file left
// in the slots (key map, difficulty, clock).
#include <cstddef>
#include <cstdint>

#include "act/act.h"
#include "frame/scene.h"
#include "fuzz/fuzz_common.h"
#include "platform/function.h"
#include "save/gameflag.h"
#include "scenes/title.h"

static void HoldEverything(RawInput* in, void*) {
  for (int k = 0; k < SDLK_LAST; ++k) in->key[k] = 1;
  in->key[SDLK_ESCAPE] = 0;
  in->axis[0] = 32767;
  in->axis[1] = -32768;
  for (int b = 0; b < 10; ++b) in->button[b] = 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenHeadlessVideo();
  LoadRealSheets();
  LoadGameFlagStart(data, static_cast<long>(size));
  if (!KeyMap0Usable()) __builtin_trap();  // the start-up mend always leaves a map that plays
  KeyInit();
  SetInputSource(HoldEverything, nullptr);
  KeyInput();
  for (int map = -1; map <= 4; ++map)
    for (int button = -1; button <= 12; ++button) {
      IsPushKey(map, button);
      IsPressKey(map, button);
    }
  title_init();
  title_main();
  title_drow();
  title_relese();
  act_init();
  for (int i = 0; i < 8; ++i) {
    KeyInput();
    act_main();
    act_draw();
  }
  act_relese();
  SetInputSource(nullptr, nullptr);
  return 0;
}
