// Placeholder until this part is built.
#include "sound/util_snd.h"

int sound_use{};
int play_bgmvol{};
int play_sevol{};
Mix_Music* music[SOUND_BGM_NUM]{};
int musicLoop[SOUND_BGM_NUM]{};
int musicPlayNum{};
Mix_Chunk* chunk[SOUND_SE_NUM]{};
int chunkChannel[SOUND_CHANNEL_NUM]{};
void soundInitBuffer() {}
void soundRelease() {}
void soundLoadBuffer(int, const char*, int) {}
void soundLoadBufferSE(int, const char*) {}
void soundPlayBgm(int) {}
void soundStopBgm(int) {}
void soundSetVolumeBgm(int) {}
void soundSetVolumeAll(int) {}
void soundPlaySe(int) {}
void soundStopSe(int) {}
void soundStopSeAll() {}
void soundPlayCtrl() {}
