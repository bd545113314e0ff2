/*
 * Gives the fuzz targets scratch files, a headless SDL set-up and the real sprite sheets.
 * OpenHeadlessVideo and LoadRealSheets each keep a static flag, so a target can call them for
 * every input and the work is done once per process. UseFastAudio only sets a flag that the first
 * OpenHeadlessVideo reads; set later, it changes nothing.
 */
#include "fuzz/fuzz_common.h"

#include <SDL_mixer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "frame/init.h"
#include "platform/function.h"

std::string WriteScratch(const char* name, const uint8_t* data, size_t size) {
  static std::string dir;
  if (dir.empty()) {
    const char* tmp = getenv("TMPDIR");
    // The process id keeps targets running side by side out of each other's files; within one
    // process, a repeated name overwrites the earlier contents.
    dir = std::string(tmp ? tmp : "/tmp") + "/tessaroon-fuzz-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
  }
  std::string path = dir + "/" + name;
  FILE* f = fopen(path.c_str(), "wb");
  if (f) {
    if (size) fwrite(data, 1, size, f);
    fclose(f);
  }
  return path;
}

// SDL keeps a few allocations of its own until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libSDL-1.2\nleak:libSDL_gfx\nleak:libSDL_mixer\nleak:libasound\nleak:"
         "libdbus\n";
}

// The mixer's audio thread must be stopped before the process exits.
static void CloseSdlAtExit() {
  Mix_CloseAudio();
  SDL_Quit();
}

static bool s_fast_audio = false;

void UseFastAudio() {
  s_fast_audio = true;
}

void OpenHeadlessVideo() {
  static bool open = false;
  if (open) return;
  open = true;
  atexit(CloseSdlAtExit);
  // SDL takes its driver names from the environment as it initialises, so they are set before
  // SDL_Init.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (s_fast_audio) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  } else {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  SDL_Init(SDL_INIT_VIDEO);
  g_screen = SDL_SetVideoMode(640, 360, 32, 0);
  FunctionInit();
}

void LoadRealSheets() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  OpenHeadlessVideo();
  const char* env = getenv("TESSAROON_ASSETS");
  std::string dir = env ? env : TESSAROON_RUN_DIR;
  LoadBitmap((dir + "/image/cg/boot01_0.bmp").c_str(), SLOT_SHEET_MAIN, 1);
  LoadBitmap((dir + "/image/cg/boot01_1.bmp").c_str(), SLOT_SHEET_BG, 1);
  // Judged by the slots, not by what LoadBitmap returned: without both sheets the run stops here.
  if (!SlotSurface(SLOT_SHEET_MAIN) || !SlotSurface(SLOT_SHEET_BG)) {
    fprintf(stderr, "the generated sprite sheets are not in %s (set TESSAROON_ASSETS)\n",
            dir.c_str());
    abort();
  }
  CreateSurface(SLOT_WORK, 640, 360);
}
