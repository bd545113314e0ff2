// Process entry: hands the command line to SDL_main, whose result is the exit code.
#include "frame/init.h"

int main(int argc, char* argv[]) {
  return SDL_main(argc, argv);
}
