// The sound player: 32 music slots and 32 effect slots over SDL_mixer,
// effects sharing 8 mixer channels with the player's own channel record.
#pragma once

#include <SDL_mixer.h>

enum { SOUND_BGM_NUM = 32, SOUND_SE_NUM = 32, SOUND_CHANNEL_NUM = 8 };

enum BGM_ID { BGM_TITLE = 0, BGM_RED1 = 1, BGM_RED2 = 2 };
enum SE_ID {
  SE_ATTACK = 0,
  SE_DAMAGE = 1,
  SE_BOM1 = 2,
  SE_BOM2 = 3,
  SE_BOM3 = 4,
  SE_BOSS_DEAD = 5,
  SE_DEFENCE = 6,
  SE_HIT = 7,
  SE_SELECT = 8,
};

extern int sound_use;
extern int play_bgmvol;
extern int play_sevol;
extern Mix_Music* music[SOUND_BGM_NUM];
extern int musicLoop[SOUND_BGM_NUM];
extern int musicPlayNum;
extern Mix_Chunk* chunk[SOUND_SE_NUM];
extern int chunkChannel[SOUND_CHANNEL_NUM];

void soundInitBuffer();
// The two halves of soundInitBuffer: every slot emptied, the player silent;
// then the audio device opened unless it is open, which lets sound play.
void soundResetBuffer();
void soundOpenDevice();
void soundRelease();
void soundLoadBuffer(int slot, const char* path, int loop);
void soundLoadBufferSE(int id, const char* path);
void soundPlayBgm(int slot);
void soundStopBgm(int slot);
void soundSetVolumeBgm(int volume);
void soundSetVolumeAll(int volume);
void soundPlaySe(int id);
void soundStopSe(int id);
void soundStopSeAll();
void soundPlayCtrl();
