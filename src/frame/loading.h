// The game's resources loaded at the start: the two sprite sheets, the work
// surface, the sound device, the music and the effects. The game's own start
// loads before its first frame only what the logo's first frames draw, and
// the rest a step at a time in the frame waits that follow; whatever needs
// the rest sooner (another scene, an overlay, the volume keys) finishes it
// at once.
#pragma once

// Loads what the logo's first frames draw (the rows of the main sheet that
// hold them) and leaves the rest to LoadingStep. Sets the first scene.
void StartLoading();
// Whether anything is left to load.
int LoadingPending();
// One bounded step of what is left (a band of sheet rows, a part of the
// sprites' runs, one sound file); nothing when nothing is.
void LoadingStep();
// About how many milliseconds the next step takes, so the frame wait starts
// one only where it has room for it.
int LoadingStepMs();
// Loads everything left at once; a quit asked for stops it.
void FinishLoading();
// Gives up what is left to load (the game ends), freeing what a half-loaded
// sheet holds.
void StopLoading();
