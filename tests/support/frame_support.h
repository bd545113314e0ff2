// Helpers for tests of the program frame, the settings and the sound player.
#pragma once

#include <string>

#include "support/support.h"

// Writes a 44100 Hz, 16-bit stereo WAV file holding a square tone.
void WriteTestWav(const std::string& path, int milliseconds);
