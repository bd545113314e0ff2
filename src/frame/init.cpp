// Placeholder until this part is built.
#include "frame/init.h"

int SDL_main(int, char*[]) { return 0; }
void FunctionInit() {}
void main_init() {}
void ExitProgram() {}
