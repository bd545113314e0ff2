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

void ForgetFocusLoss() {
  s_focus_lost = 0;
}
