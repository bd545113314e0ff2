// The SDL_mixer 1.2 interface as the game's sound player uses it, for the
// web edition, where mixer.cpp implements every call over the browser's
// audio. include/SDL_mixer.h brings this header to the files that include
// <SDL_mixer.h>.
#pragma once

#include <SDL.h>

#define MIX_CHANNELS 8
#define MIX_MAX_VOLUME 128
#define AUDIO_S16LSB 0x8010

typedef struct Mix_Chunk {
  int allocated;
  Uint8* abuf;
  Uint32 alen;
  Uint8 volume;  // 0 to MIX_MAX_VOLUME
} Mix_Chunk;

typedef struct _Mix_Music Mix_Music;

#ifdef __cplusplus
extern "C" {
#endif

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
void Mix_CloseAudio(void);
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc);
Mix_Music* Mix_LoadMUS_RW(SDL_RWops* src);
void Mix_FreeChunk(Mix_Chunk* chunk);
void Mix_FreeMusic(Mix_Music* music);
int Mix_VolumeChunk(Mix_Chunk* chunk, int volume);
int Mix_Playing(int channel);
int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks);
#define Mix_PlayChannel(channel, chunk, loops) Mix_PlayChannelTimed(channel, chunk, loops, -1)
int Mix_HaltChannel(int channel);
int Mix_PlayMusic(Mix_Music* music, int loops);
int Mix_HaltMusic(void);
int Mix_VolumeMusic(int volume);

#ifdef __cplusplus
}
#endif
