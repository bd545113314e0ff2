// Program start-up and orderly shutdown.
#pragma once

#include "frame/window.h"

int SDL_main(int argc, char* argv[]);
void FunctionInit();
void main_init();
// FunctionInit leaving the sound device closed, for the loading to open.
void FunctionInitSoundLater();
// The game's own start: the service layer reset and what the first frame
// draws loaded; the sound device and the rest load in the frame waits that
// follow (frame/loading.h).
void StartGameLoading();
void ExitProgram();
// The game brought up without a window or sound (SDL's null drivers), as
// checking recorded games needs it. 0, or -1 when SDL cannot start.
int OpenHeadless();
// Runs in place of the scene loop when set (watching a recorded game); its
// result is the exit code.
extern int (*g_InsteadOfScenes)();

// Opens the window of 640x360 times scale (full screen: the desktop's size,
// the picture enlarged into its middle) and prepares it for drawing
// (clip rectangle, 8-bit palette, captions, no cursor). Returns 0, or -1 when
// the video mode is refused (g_screen is then null).
int OpenScreen(int bpp, int fullscreen, int scale);
// The same for a window of any size (a resized window the player kept).
int OpenWindow(int bpp, const WindowChoice& choice);
// Lets SIGTERM, SIGINT, SIGHUP and SIGQUIT end the program through the
// normal shutdown.
void InstallQuitSignals();
// When the window is on an X display: losing the display saves the
// settings and closes the sound before the process ends.
void CatchDisplayLoss();
