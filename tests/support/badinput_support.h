// Helpers for the damaged-input tests (which run in a Sandbox whose assets
// are linked one file at a time, so that a case can spoil a single file):
// garbage bytes, settings images, and one scripted walk through every scene.
#pragma once

#include <cstdint>
#include <string>

#include "support/support.h"

// Bytes from a fixed-seed generator, for garbage files.
std::string BadJunk(size_t n, uint32_t seed);

// Settings images: 4096 bytes, 1024 little-endian slots.
std::string BadDefaultImage();  // the slots a first run stores
int32_t BadSlot(const std::string& image, int slot);
void BadSetSlot(std::string* image, int slot, int32_t value);

// Whether the current user is kept out of files and directories by their
// mode bits (not so for root).
bool BadModesBind();

// What a walk saw.
struct BadWalk {
  int frames = 0;         // frames run in all
  unsigned scenes = 0;    // bit n set when scene n was current after some frame
  int ended = 0;          // the loop ended by itself (EXIT)
  int keymap_faults = 0;  // frames in which an out-of-range key-map entry read as held or pushed
  int sound_faults = 0;   // frames with sound off in which music or an effect was playing
};

// The walk, played on whatever state HeadlessOpen left. Full: logo (volume
// up, then down, then skipped), title with the status display held, HOW TO
// PLAY's two pages, CREDITS, the title's status display again, a game with
// flying, shooting, focus and the mandara, the pause menu back to the title,
// EXIT; then the ending, the logo and EXIT once more. Short: logo, title with
// the status display, then the game until the frames run out. Each scene's
// part counts from the frame the scene was entered, so a key map that ignores
// a button only changes the route. At most max_frames frames.
BadWalk BadRunWalk(int max_frames, int full);
