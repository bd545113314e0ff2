// Fuzz target: an effect file's bytes through the size checks and the
// mixer's WAV reading and conversion, as an effect and as music.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "sound/soundfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenHeadlessVideo();  // the mixer opens with it, on the dummy driver
  FreeEffect(LoadEffectRW(SDL_RWFromConstMem(data, static_cast<int>(size))));
  FreeMusicFile(LoadMusicRW(SDL_RWFromConstMem(data, static_cast<int>(size))));
  return 0;
}
