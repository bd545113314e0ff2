// Process entry: the quit signals first of all, so that a signal at any
// moment after this ends the game through its shutdown with the settings
// saved; then the command line to SDL_main, whose result is the exit code.
#include "frame/init.h"

int main(int argc, char* argv[]) {
  InstallQuitSignals();
  return SDL_main(argc, argv);
}
