// A simple automatic pilot for whole games in tests, replays and screenshots:
// it keeps firing, lines up with the nearest enemy, steers away from bullets
// that are about to hit and pushes the mandara when many bullets are close.
#pragma once

#include <cstdint>

struct AutoPilot {
  int use_mandara = 1;     // push the mandara button when bullets crowd in
  int home_x = 12000;      // x the pilot returns to, 1/100 px
  uint32_t last_mask = 0;  // the previous frame's keys (for pushes)
};

// The key events to hold this frame (bit n = key event n).
uint32_t AutoPilotKeys(AutoPilot* p);
// Adapter with the replay recorder's signature; user is an AutoPilot.
uint32_t AutoPilotReplay(int frame, void* user);
