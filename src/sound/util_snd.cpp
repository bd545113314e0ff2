// The sound player: music slots, effect slots and the player's own record of
// which effect sounds on which of the mixer's 8 channels.
#include "sound/util_snd.h"

#include <SDL.h>

#include "sound/soundfile.h"

int sound_use;
int play_bgmvol = 128;
int play_sevol = 128;
Mix_Music* music[SOUND_BGM_NUM];
int musicLoop[SOUND_BGM_NUM];
int musicPlayNum = -1;
Mix_Chunk* chunk[SOUND_SE_NUM];
int chunkChannel[SOUND_CHANNEL_NUM] = {-1, -1, -1, -1, -1, -1, -1, -1};

// Whether the audio subsystem and the mixer device are up, so that shutdown
// closes exactly what start-up opened.
static int s_audio_up;
static int s_mixer_open;

static int bgm_slot_ok(int slot) {
  return slot >= 0 && slot < SOUND_BGM_NUM;
}
static int se_id_ok(int id) {
  return id >= 0 && id < SOUND_SE_NUM;
}

// Opens the audio device and empties every slot. Without a device the game
// runs silently.
static void open_device();
void soundInitBuffer() {
  soundResetBuffer();
  open_device();
}

void soundResetBuffer() {
  sound_use = 0;
  play_bgmvol = 128;
  play_sevol = 128;
  soundSetVolumeAll(128);

  musicPlayNum = -1;
  for (int i = 0; i < SOUND_BGM_NUM; ++i) {
    music[i] = nullptr;
    musicLoop[i] = 0;
  }
  for (int i = 0; i < SOUND_SE_NUM; ++i) chunk[i] = nullptr;
  for (int i = 0; i < SOUND_CHANNEL_NUM; ++i) chunkChannel[i] = -1;
}

void soundOpenDevice() {
  if (!s_audio_up) open_device();
}

static void open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  s_audio_up = 1;
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) == 0) {
    s_mixer_open = 1;
    sound_use = 1;
  }
}

// Frees every piece and sample and closes the device.
void soundRelease() {
  if (s_mixer_open) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  for (int i = 0; i < SOUND_BGM_NUM; ++i) {
    FreeMusicFile(music[i]);
    music[i] = nullptr;
    musicLoop[i] = 0;
  }
  for (int i = 0; i < SOUND_SE_NUM; ++i) {
    FreeEffect(chunk[i]);
    chunk[i] = nullptr;
  }
  for (int i = 0; i < SOUND_CHANNEL_NUM; ++i) chunkChannel[i] = -1;
  musicPlayNum = -1;
  if (s_mixer_open) Mix_CloseAudio();
  s_mixer_open = 0;
  if (s_audio_up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s_audio_up = 0;
  sound_use = 0;
}

// Loads a piece of music into an empty slot; a filled slot is kept as it is.
void soundLoadBuffer(int slot, const char* path, int loop) {
  if (!bgm_slot_ok(slot) || music[slot]) return;
  // The music decoders are set up when the device opens; without one there
  // is nothing to play the piece on.
  if (!s_mixer_open) return;
  music[slot] = LoadMusicFile(path);
  if (music[slot]) musicLoop[slot] = loop;
}

// Loads an effect. One effect that fails to load turns all sound off, so the
// game never plays a partial set.
void soundLoadBufferSE(int id, const char* path) {
  if (!se_id_ok(id)) return;
  FreeEffect(chunk[id]);
  chunk[id] = nullptr;
  if (s_mixer_open) chunk[id] = LoadEffectFile(path);
  if (!chunk[id]) sound_use = 0;
}

// Starts a piece from the beginning, replacing whatever music plays.
void soundPlayBgm(int slot) {
  if (!bgm_slot_ok(slot) || !music[slot] || !sound_use) return;
  musicPlayNum = slot;
  Mix_PlayMusic(music[slot], musicLoop[slot]);
  Mix_VolumeMusic(play_bgmvol);
}

// Halts the music; the slot only has to hold a piece.
void soundStopBgm(int slot) {
  if (!sound_use || !bgm_slot_ok(slot) || !music[slot]) return;
  musicPlayNum = -1;
  Mix_HaltMusic();
}

// The music volume used when music next starts.
void soundSetVolumeBgm(int volume) {
  play_bgmvol = volume;
}

// The effect volume for every sample, and the music volume at once.
void soundSetVolumeAll(int volume) {
  play_sevol = volume;
  for (int i = 0; i < SOUND_SE_NUM; ++i) {
    if (chunk[i]) Mix_VolumeChunk(chunk[i], volume);
  }
  Mix_VolumeMusic(volume);
}

// Halts the channels from first on that play this effect, and frees them.
static void HaltSeFrom(int id, int first) {
  for (int ch = first; ch < SOUND_CHANNEL_NUM; ++ch) {
    if (chunkChannel[ch] == id) {
      if (s_mixer_open) Mix_HaltChannel(ch);
      chunkChannel[ch] = -1;
    }
  }
}

// Plays an effect once on the lowest free channel. A repeated effect restarts;
// with all channels busy the request is dropped.
void soundPlaySe(int id) {
  if (!sound_use || !se_id_ok(id)) return;
  // The channel it starts on: the lowest that is free once the effect is
  // stopped. Starting a channel ends what it played, so when that is the
  // effect itself it is not halted first (a busy frame restarts one effect
  // many times).
  int at = -1;
  for (int ch = 0; ch < SOUND_CHANNEL_NUM && at < 0; ++ch)
    if (chunkChannel[ch] == -1 || chunkChannel[ch] == id) at = ch;
  HaltSeFrom(id, at + 1);
  if (at < 0) return;
  Mix_PlayChannel(at, chunk[id], 0);
  chunkChannel[at] = id;
}

// Halts every channel that plays this effect.
void soundStopSe(int id) {
  HaltSeFrom(id, 0);
}

// Halts every effect.
void soundStopSeAll() {
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) chunkChannel[ch] = -1;
  if (s_mixer_open) Mix_HaltChannel(-1);
}

// Once per frame: channels the mixer has finished become free again.
void soundPlayCtrl() {
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) {
    if (chunkChannel[ch] != -1 && (!s_mixer_open || !Mix_Playing(ch))) chunkChannel[ch] = -1;
  }
}
