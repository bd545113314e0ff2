// Reading the game's sound files: a file is handed to the mixer only when it
// is a regular file of sane size and its header describes a sound that the
// mixer's conversion to 44.1 kHz stereo keeps within a sane size.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// The game's nine effects take about 1.1 MB once converted, the longest
// 0.4 MB. What a file may claim is held well below what would make the
// loading slow or large: converting 2 MB from a low rate takes some tens of
// milliseconds and several times that in passing.
enum {
  kMaxEffectFileBytes = 8 << 20,    // the largest effect is a few hundred KB
  kMaxEffectMixedBytes = 2 << 20,   // an effect once converted: about 12 seconds
  kMaxEffectsMixedBytes = 8 << 20,  // all effects loaded at once, converted
  kMaxMusicFileBytes = 16 << 20,    // the largest piece is about a megabyte
};

// The bytes a stream's WAV file of plain samples (integer PCM of 8, 16 or 32
// bits or 32-bit floats, 1, 2, 4 or 8 channels, in whole frames, every chunk
// within the file) takes once converted to the mixer's 44.1 kHz stereo of 16
// bits; -1 for anything else. rw is left at its start.
long long MixedBytesOfWav(SDL_RWops* rw);
// Whether it is such a file within kMaxEffectMixedBytes once converted.
bool PlausibleWav(SDL_RWops* rw);
// Whether a stream starts as an Ogg Vorbis file of 1 to 8 channels at an
// ordinary sample rate. rw is left at its start.
bool PlausibleOgg(SDL_RWops* rw);

// An effect read from a stream, which is closed; null when refused or
// damaged, or when it would take the effects loaded together past
// kMaxEffectsMixedBytes. Freed with FreeEffect.
Mix_Chunk* LoadEffectRW(SDL_RWops* rw);
void FreeEffect(Mix_Chunk* effect);
// A piece of Ogg Vorbis music read from a stream, which the piece keeps
// until FreeMusicFile; null (the stream closed) when refused or damaged.
Mix_Music* LoadMusicRW(SDL_RWops* rw);
void FreeMusicFile(Mix_Music* piece);

// The same, opened from a path.
Mix_Chunk* LoadEffectFile(const char* path);
Mix_Music* LoadMusicFile(const char* path);
