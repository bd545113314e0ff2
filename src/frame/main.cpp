// Process entry: the quit signals first of all, so that a signal at any
// moment after this ends the game through its shutdown with the settings
// saved; then the replay modes, and the command line to SDL_main, whose
// result is the exit code.
#include "frame/init.h"
#include "replay/watch.h"

int main(int argc, char* argv[]) {
  InstallQuitSignals();
  // Checking recorded games needs no window; watching one takes the scene
  // loop's place once the window is open.
  const int replay_done = StartReplayMode(argc, argv, OpenHeadless);
  if (replay_done >= 0) return replay_done;
  if (ReplayToWatch()) g_InsteadOfScenes = WatchReplay;
  return SDL_main(argc, argv);
}
