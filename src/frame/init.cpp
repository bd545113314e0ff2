// Program start-up and orderly shutdown.
#include "frame/init.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "act/act.h"
#include "frame/display.h"
#include "frame/keysetup.h"
#include "frame/loading.h"
#include "frame/options.h"
#include "frame/scene.h"
#include "frame/usage.h"
#include "frame/volume.h"
#include "frame/window.h"
#include "platform/function.h"
#include "platform/notice.h"
#include "platform/present.h"
#include "platform/xkeys.h"
#include "platform/xshm.h"
#include "replay/record.h"
#include "save/gameflag.h"
#include "save/savedir.h"
#include "sound/util_snd.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESSAROON_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSAROON_LSAN 1
#endif
#endif
#ifdef TESSAROON_LSAN
#include <sanitizer/lsan_interface.h>
#endif

// The desktop's size, as the driver tells it before a mode is set.
static void note_desktop() {
  int w, h;
  DesktopSize(&w, &h);
  NoteDesktopSize(w, h);
}

int OpenScreen(int bpp, int fullscreen, int scale) {
  WindowChoice c = {fullscreen, 640 * scale, 360 * scale};
  return OpenWindow(bpp, c);
}

int OpenWindow(int bpp, const WindowChoice& choice) {
#ifdef TESSAROON_LSAN
  // sdl12-compat keeps a little of the window's bookkeeping past SDL_Quit;
  // test runs open the window many times, so the leak checker skips it.
  __lsan_disable();
#endif
  // Full screen takes the desktop's size, shown pixel for pixel; the frame is
  // enlarged into its middle by the game itself (PresentFrame).
  note_desktop();
  g_screen = nullptr;
  int rc = SetWindowMode(bpp, choice);
#ifdef TESSAROON_LSAN
  __lsan_enable();
#endif
  if (rc != 0) return -1;
  if (bpp == 8) {
    SDL_Surface* pal = LoadBmpChecked("image/color.bmp");
    if (pal) {
      SetGscreenPalette(pal);
      SDL_FreeSurface(pal);
    }
  }
  SDL_WM_SetCaption("Tessaroon", "");
  SDL_ShowCursor(SDL_DISABLE);
  return 0;
}

// Only sets a flag: the frame loop sees it in the system keys.
static void on_quit_signal(int) {
  g_QuitRequest = 1;
}

void InstallQuitSignals() {
  struct sigaction sa;
  memset(&sa, 0, sizeof(sa));
  sa.sa_handler = on_quit_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  // Closing the terminal (HUP) and Ctrl-\ (QUIT) end the game as TERM does.
  static const int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
  for (int sig : kQuitSignals) sigaction(sig, &sa, nullptr);
  // A closed pipe or display socket is an error to handle, not a way to die.
  signal(SIGPIPE, SIG_IGN);
}

int (*g_InsteadOfScenes)();

int OpenHeadless() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || OpenScreen(32, 0, 1) != 0) return -1;
  FunctionInit();
  main_init();
  return 0;
}

// The whole program: settings, window, services, resources, the scene loop,
// shutdown.
int SDL_main(int argc, char* argv[]) {
  if (AnswerInfoOption(argc, argv)) return 0;
  // The quit signals are already caught (main); one that came during
  // start-up ends the game at its first frame, with its settings saved.
  PresentHints();
  if (StartVideo() != 0) return 1;
  LockSaveDir();
  main_init_config();
  gameflag[SAVE_WINDOW_SCALE] = 1;
  CommandLine cl = ReadCommandLine(argc, argv, stderr);
  // 1 or 2 as ever: 2 for any enlarged window the start opens.
  gameflag[SAVE_WINDOW_SCALE] = cl.scale < 2 ? cl.scale : 2;
  note_desktop();
  WindowChoice start = StartWindowChoice(cl.fullscreen, cl.scale, cl.scale_given);
  if (OpenWindow(cl.bpp, start) != 0) {
    fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  CatchDisplayLoss();
  StartGameLoading();
  if (g_InsteadOfScenes) {
    FinishLoading();
    const int rc = g_InsteadOfScenes();
    ExitProgram();
    return rc;
  }
  if (cl.mode == RUN_KEYS) {
    FinishLoading();
    RunKeySetup();
  } else {
    if (cl.mode == RUN_PLAY) ReplayKeepGames("save/replays");
    scenemanager();
  }
  ExitProgram();
  return 0;
}

// Resets the service layer: frame timer, surface slots, input, sound,
// counters, display offset, mosaic and culling.
static void reset_services(int open_sound) {
  // A sheet still loading from an earlier start goes with the slots.
  StopLoading();
  prvTickCount = 0;
  for (int i = 0; i < BITMAP_NUM; ++i) ReleaseBitmap(i);
  KeyInit();
  if (open_sound)
    soundInitBuffer();
  else
    soundResetBuffer();
  g_DebugKeyStat = 0;
  g_intcnt = 0;
  BltOffset(0, 0);
  SetMozaiku(0);
  SetObjSetClip(1);
}

void FunctionInit() {
  reset_services(1);
}

void FunctionInitSoundLater() {
  reset_services(0);
}

void StartGameLoading() {
  FunctionInitSoundLater();
  StartLoading();
}

// Loads the sprite sheets, the work surface, the music and the effects, all
// at once. A quit asked for meanwhile stops the loading at the next step: the
// first frame then ends the game, with its save.
void main_init() {
  StartLoading();
  FinishLoading();
}

// Writes the settings first, so that nothing slow (closing the sound device
// takes a while) stands between the request to quit and the save; then
// stops and releases the sound, closes the joystick and shuts SDL down.
void ExitProgram() {
  StopLoading();
  // The key setup saves what the player chose itself, and only that.
  if (KeySetupRunning())
    EndKeySetup();
  else
    main_save_config();
  UnlockSaveDir();
  soundStopBgm(0);
  soundStopSeAll();
  soundRelease();
  closePAD();
  XKeysEnd();
  XShmEnd();
  SDL_Quit();
}
