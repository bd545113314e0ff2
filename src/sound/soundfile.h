// Reading the game's sound files: a file is handed to the mixer only when it
// is a regular file of sane size and its header describes a sound that the
// mixer's conversion to 44.1 kHz stereo keeps within a sane size.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

enum {
  kMaxEffectFileBytes = 8 << 20,    // the largest effect is a few hundred KB
  kMaxEffectMixedBytes = 32 << 20,  // an effect once converted: about three minutes
  kMaxMusicFileBytes = 16 << 20,    // the largest piece is about a megabyte
};

// Whether a stream holds a WAV file of plain samples (integer PCM of 8, 16 or
// 32 bits or 32-bit floats, 1, 2, 4 or 8 channels, in whole frames) whose
// chunks all lie within it and whose samples, converted to the
// mixer's format, stay within kMaxEffectMixedBytes. rw is left at its start.
bool PlausibleWav(SDL_RWops* rw);
// Whether a stream starts as an Ogg Vorbis file of 1 to 8 channels at an
// ordinary sample rate. rw is left at its start.
bool PlausibleOgg(SDL_RWops* rw);

// An effect read from a stream, which is closed; null when refused or damaged.
Mix_Chunk* LoadEffectRW(SDL_RWops* rw);
// A piece of Ogg Vorbis music read from a stream, which the piece keeps
// until FreeMusicFile; null (the stream closed) when refused or damaged.
Mix_Music* LoadMusicRW(SDL_RWops* rw);
void FreeMusicFile(Mix_Music* piece);

// The same, opened from a path.
Mix_Chunk* LoadEffectFile(const char* path);
Mix_Music* LoadMusicFile(const char* path);
