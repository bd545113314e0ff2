// The page script's side of the browser layer (browser.js), and what the
// layer's own files share.
#pragma once

#include <SDL.h>

extern "C" {
// Starts listening to the page's keys, focus and visibility.
void WebInit(void);
// Sizes the canvas to the screen.
void WebCanvasSize(int w, int h);
// Puts a finished frame of w x h pixels (bytes R, G, B, A) on the canvas.
void WebPresent(const Uint32* rgba, int w, int h);
// Takes the oldest pending page event: its kind (0 when none is left) and,
// for keys, the SDL key in *key.
int WebTakeEvent(int* key);
// 1 when the browser offers gamepads at all.
int WebHasGamepads(void);
// Reads the first gamepad: axes 0 and 1 in -32768..32767, buttons 0..9.
void WebGamepad(int* axes, Uint8* buttons);
void WebSetTitle(const char* title);

void WebVideoQuit(void);
// How long the last frame took to reach the canvas, in milliseconds.
extern double g_WebPresentMs;
}
