// The window as the player handles it: full screen and back (Alt+Enter,
// F11), resized or maximised, minimised or hidden; what showing a frame
// costs in each state; and the window the player last chose, kept in the
// settings for the next start.
#pragma once

#include <SDL.h>

// The settings slots of the window the player last chose. A file without
// them (0) or with a value out of range opens the default window.
enum WINDOW_SLOT {
  SAVE_WINDOW_MODE = 300,  // 0 nothing chosen, 1 a window, 2 full screen
  SAVE_WINDOW_W = 301,     // the window's size (also the one full screen goes back to)
  SAVE_WINDOW_H = 302,
};

// A window to open: full screen, or a window of w x h.
struct WindowChoice {
  int fullscreen;
  int w, h;
};

// Notes the desktop's size (0 x 0 when unknown) for full screen and for
// bounding a stored window; taken before the first mode is set, which
// changes what the driver reports.
void NoteDesktopSize(int w, int h);
// The window a start opens: what the options say when they choose one
// (given), else the player's last choice from the settings, else the
// 640 x 360 window. A stored window larger than the desktop is not opened.
WindowChoice StartWindowChoice(int fullscreen, int scale, int given);
// Opens the video mode: full screen at the desktop's size, or a window of
// w x h the player can resize; then the whole-window clip rectangle and the
// 8-bit palette the previous mode had. Returns 0, or -1 (g_screen null when
// there was no window before; else the previous mode is kept).
int SetWindowMode(int bpp, const WindowChoice& choice);
// The window now open.
WindowChoice CurrentWindow();

// A window-system event from the frame wait: focus and minimising, the
// window uncovered, resized, and the full-screen keys.
void NoteWindowEvent(const SDL_Event& ev);
// Shows the finished frame (after the frame wait): nothing while the window
// is minimised or hidden; a picture that stands still is shown again only
// once a second (or when the window was uncovered or changed); then a new
// mode the player asked for is opened. Headless runs (hand_over 0) only
// enlarge the picture, as always.
void ShowFrame(int hand_over);
// Whether the window is seen now (not minimised or hidden).
int WindowVisible();
// Whether the picture of the frame about to be drawn is drawn at all: not
// while the window cannot be seen. ShowFrame shows only a drawn picture.
int DrawThisFrame();
