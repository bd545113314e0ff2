// Focus and minimise events, kept for the play scene's pause.
#include "frame/focus.h"

static int s_focus_lost;

void NoteActiveEvent(const SDL_ActiveEvent& active) {
  if (active.gain == 0 && (active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0)
    s_focus_lost = 1;
}

int TakeFocusLoss() {
  int lost = s_focus_lost;
  s_focus_lost = 0;
  return lost;
}

int FocusLossPending() {
  return s_focus_lost;
}

void SetFocusLoss(int lost) {
  s_focus_lost = lost ? 1 : 0;
}

void ForgetFocusLoss() {
  s_focus_lost = 0;
}
