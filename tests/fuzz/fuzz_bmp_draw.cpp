// Fuzz target: loading a picture into a sprite-sheet slot and drawing from it
// on every path (plain, blended, mirrored, mosaic).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "platform/function.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenHeadlessVideo();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (LoadBitmapRW(rw, SLOT_SHEET_MAIN, 1) != 0) return 0;
  static const int kSprites[] = {5, 8, 23, 44, 69, 120, 145, 153};
  for (int code : kSprites) {
    ObjSetEx(code, 0, 320, 180, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1);
    ObjSetEx(code, 0, 5, 5, 1.0f, 1.0f, 0, 200, 100, 50, 128, 0.0f, 3, 0, -1, -1);
    SetMozaiku(5);
    ObjSetEx(code, 0, 630, 350, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 1, 1, -1, -1);
    SetMozaiku(0);
  }
  DarwFont("TESSAROON 0123", 10, 10, 0);
  DrawNumer(-2147483647 - 1, 9, 10, 40, 1, 0);
  ReleaseBitmap(SLOT_SHEET_MAIN);
  return 0;
}
