// The window losing the player's attention: input focus taken by another
// window, or the window minimised. A game in play pauses as with the pause
// button; other scenes ignore it.
#pragma once

#include <SDL.h>

// Notes a window-system activity event; a loss of input focus or of the
// window's visibility is kept until the play scene takes it.
void NoteActiveEvent(const SDL_ActiveEvent& active);
// 1 once after such a loss, then 0 until the next one.
int TakeFocusLoss();
// Whether a loss waits for the play scene (0 or 1), and setting it: a
// replay carries the losses of its game and plays them back.
int FocusLossPending();
void SetFocusLoss(int lost);
// Drops a loss no scene took (called when the play scene is not running).
void ForgetFocusLoss();
