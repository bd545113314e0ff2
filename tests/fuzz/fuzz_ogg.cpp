// Fuzz target: a music file's bytes through the checks and the mixer's Ogg
// Vorbis opening, which reads the headers and walks the pages.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "sound/soundfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenHeadlessVideo();  // the mixer opens with it, on the dummy driver
  FreeMusicFile(LoadMusicRW(SDL_RWFromConstMem(data, static_cast<int>(size))));
  return 0;
}
