// Fuzz target: a music file's bytes through the checks and the mixer's Ogg
// Vorbis opening, then played as the game plays its music, looping, until
// the mixer has decoded a few seconds of it (or a short while has passed:
// a piece that yields no sound loops without end, in the game as well).
#include <SDL_mixer.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "sound/soundfile.h"

namespace {

enum {
  kSecondsDecoded = 3,
  kBytesPerSecond = 44100 * 4,
  kWaitMs = 200,
};

std::atomic<long> s_mixed_bytes;

// Runs on the mixer's thread after each buffer it mixed.
void CountMixed(void*, Uint8*, int len) {
  s_mixed_bytes += len;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFastAudio();
  OpenHeadlessVideo();  // the mixer opens with it
  Mix_SetPostMix(CountMixed, nullptr);
  Mix_Music* piece = LoadMusicRW(SDL_RWFromConstMem(data, static_cast<int>(size)));
  if (piece && Mix_PlayMusic(piece, -1) == 0) {
    s_mixed_bytes = 0;
    const Uint32 start = SDL_GetTicks();
    while (s_mixed_bytes < kSecondsDecoded * kBytesPerSecond && SDL_GetTicks() - start < kWaitMs)
      SDL_Delay(1);
    Mix_HaltMusic();
  }
  FreeMusicFile(piece);
  return 0;
}
