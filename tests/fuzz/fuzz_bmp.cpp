// Fuzz target: a picture file's bytes through the header check, the BMP
// loader and the conversion into a sprite-sheet slot.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "platform/function.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenHeadlessVideo();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (LoadBitmapRW(rw, 10, 1) == 0 && !SlotSurface(10)) __builtin_trap();
  ReleaseBitmap(10);
  return 0;
}
