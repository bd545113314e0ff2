// The scene loop in a browser, driven by the page's frame callback.
#pragma once

extern "C" {
// Writes the settings and keeps them in the browser's storage (the page
// calls it when it is hidden or closed).
void WebSaveNow();
// Starts the game again at the logo once it has ended.
void WebRestart();
// The page's Keys button: ends the game as Escape does and starts the key
// setup in its place; the game comes back when the setup is left.
void WebKeySetup();
// Game steps run since the page opened.
int WebGameSteps();
// Frames run so far, and the median time of the game's update, drawing and
// presentation over the last frames, in microseconds.
int WebFrameStats(int* frames, int* median_us);
// What the page's tests look at: scene, play-scene state, difficulty,
// play time in frames, the volume in effect, player shots fired, the pause
// menu's cursor and the frames of hit stop left (no keys are read then), in
// out[0..7].
void WebGameState(int* out);
}

// Called after every frame when set (the benchmark page checks its replay).
extern void (*g_WebAfterFrame)();
// Starts the frame statistics afresh.
void ResetWebFrameStats();
