// Gamepads plugged in or pulled out while the game runs. SDL counts the
// joysticks only when its joystick subsystem starts, so the game looks at
// the folder of input devices about once a second; when its entries change
// (a device came or went) the joystick subsystem is restarted half a second
// later, once the new device has been given its permissions. A pad that was
// open and is gone after the restart pauses a game in play, as losing the
// window's focus does.
#pragma once

// Once a frame, from the frame wait.
void WatchPads();

// How often the folder is looked at, and how long after a change the pads
// are restarted, in frames.
enum { PAD_WATCH_FRAMES = 60, PAD_SETTLE_FRAMES = 30 };

// Tests: the folder to watch (null: the system's input device folder) and
// what restarts the pads, returning 1 when a pad is open afterwards (null:
// SDL's joystick subsystem). Starts the watch afresh.
void SetPadWatch(const char* folder, int (*reopen)());
