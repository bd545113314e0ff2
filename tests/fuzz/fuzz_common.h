// Shared pieces of the fuzz targets: a scratch file for the bytes under test
// and a headless window for the targets that draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to a per-process scratch file and returns its path.
std::string WriteScratch(const char* name, const uint8_t* data, size_t size);
// Opens SDL's dummy video driver once, with a 640 x 360 x 32 window as the drawing target.
void OpenHeadlessVideo();
// Called before OpenHeadlessVideo: the sound then goes to SDL's disk driver
// writing to /dev/null without waiting between buffers, so the mixer's
// thread mixes as fast as it can instead of in real time.
void UseFastAudio();
// Loads the game's generated sprite sheets once (from $TESSAROON_ASSETS, else
// the build's own run directory), so that whole-game targets draw for real.
void LoadRealSheets();
