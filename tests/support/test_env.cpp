// Compiled into every test executable: the tests run on SDL's dummy video and
// audio drivers unless the environment already names others, and the audio
// device is closed before the process ends (SDL's audio thread must not run
// into a torn-down mixer while the process exits).
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "act/object.h"
#include "platform/function.h"

// SDL and the system libraries behind it keep a few allocations until the
// process ends; LeakSanitizer is to report the game's leaks, not theirs.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libSDL-1.2\nleak:libSDL_gfx\nleak:libSDL_mixer\nleak:libasound\nleak:"
         "libdbus\n";
}

namespace {
void CloseSdlAtExit() {
  Mix_CloseAudio();
  SDL_Quit();
}

struct DummyDrivers {
  DummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    atexit(CloseSdlAtExit);
    // Tests free records by hand; new_record answers as a full search would.
    g_CheckRecordHints = true;
  }
} g_dummy_drivers;
}  // namespace
