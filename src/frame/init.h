// Program start-up and orderly shutdown.
#pragma once

int SDL_main(int argc, char* argv[]);
void FunctionInit();
void main_init();
void ExitProgram();
