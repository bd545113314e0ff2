// The SDL_mixer 1.2 calls the sound player makes, for the browser: music
// and effects decoded and played by the browser's audio (audio.js), with
// SDL_mixer's eight channels, per-sample volume and music volume. Browsers
// start sound only after the player's first key press; until then music
// waits to start and effects end at once.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
int WebAudioOpen(void);
void WebAudioClose(void);
int WebAudioLoad(const Uint8* bytes, int len);
void WebAudioFree(int id);
void WebAudioPlay(int channel, int id, int loop, double volume);
void WebAudioHalt(int channel);
int WebAudioPlaying(int channel);
void WebAudioChunkVolume(int id, double volume);
void WebAudioMusic(int id, int loop, double volume);
void WebAudioMusicVolume(double volume);
void WebAudioMusicHalt(void);
}

struct _Mix_Music {
  int id;
};

namespace {

enum { CHANNELS = MIX_CHANNELS };

// A sample of ours: SDL_mixer's record, then the browser's buffer number.
struct WebChunk {
  Mix_Chunk chunk;
  int id;
};

int s_open;
int s_music_volume = MIX_MAX_VOLUME;

int Clamp(int v) {
  return v < 0 ? 0 : v > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : v;
}

// The whole stream in memory, or null; *len gets its size. Files are small
// (effects and music of a few hundred kilobytes), bounded here all the same.
Uint8* ReadAll(SDL_RWops* rw, int* len) {
  const int start = SDL_RWseek(rw, 0, SEEK_CUR);
  const int end = SDL_RWseek(rw, 0, SEEK_END);
  if (start < 0 || end <= start || end - start > (64 << 20) || SDL_RWseek(rw, start, SEEK_SET) < 0)
    return nullptr;
  *len = end - start;
  Uint8* bytes = static_cast<Uint8*>(malloc(static_cast<size_t>(*len)));
  if (bytes && SDL_RWread(rw, bytes, 1, *len) != *len) {
    free(bytes);
    bytes = nullptr;
  }
  return bytes;
}

}  // namespace

extern "C" {

int Mix_OpenAudio(int, Uint16, int, int) {
  if (!WebAudioOpen()) {
    SDL_SetError("No audio in this browser");
    return -1;
  }
  s_open = 1;
  return 0;
}

void Mix_CloseAudio(void) {
  if (!s_open) return;
  WebAudioClose();
  s_open = 0;
}

// A WAV sample; what is not a WAV file fails as SDL_mixer's loader does.
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* rw, int freesrc) {
  if (!rw) return nullptr;
  int len = 0;
  Uint8* bytes = s_open ? ReadAll(rw, &len) : nullptr;
  if (freesrc) SDL_RWclose(rw);
  if (!bytes) return nullptr;
  WebChunk* c = nullptr;
  if (len >= 12 && !memcmp(bytes, "RIFF", 4) && !memcmp(bytes + 8, "WAVE", 4)) {
    c = static_cast<WebChunk*>(calloc(1, sizeof(WebChunk)));
    if (c) {
      c->chunk.allocated = 1;
      c->chunk.volume = MIX_MAX_VOLUME;
      c->id = WebAudioLoad(bytes, len);
    }
  } else {
    SDL_SetError("Unrecognized sound file type");
  }
  free(bytes);
  return c ? &c->chunk : nullptr;
}

// A piece of music from a stream, Ogg or WAV; the stream stays open, as
// SDL_mixer's reads from it while the piece plays.
Mix_Music* Mix_LoadMUS_RW(SDL_RWops* rw) {
  if (!s_open || !rw) return nullptr;
  int len = 0;
  Uint8* bytes = ReadAll(rw, &len);
  if (!bytes) return nullptr;
  Mix_Music* m = nullptr;
  if ((len >= 4 && !memcmp(bytes, "OggS", 4)) ||
      (len >= 12 && !memcmp(bytes, "RIFF", 4) && !memcmp(bytes + 8, "WAVE", 4))) {
    m = static_cast<Mix_Music*>(calloc(1, sizeof(Mix_Music)));
    if (m) m->id = WebAudioLoad(bytes, len);
  } else {
    SDL_SetError("Unrecognized music format");
  }
  free(bytes);
  return m;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  if (!chunk) return;
  WebChunk* c = reinterpret_cast<WebChunk*>(chunk);
  WebAudioFree(c->id);
  free(c);
}

void Mix_FreeMusic(Mix_Music* music) {
  if (!music) return;
  WebAudioFree(music->id);
  free(music);
}

int Mix_VolumeChunk(Mix_Chunk* chunk, int volume) {
  if (!chunk) return -1;
  const int old = chunk->volume;
  if (volume >= 0) {
    chunk->volume = static_cast<Uint8>(Clamp(volume));
    WebAudioChunkVolume(reinterpret_cast<WebChunk*>(chunk)->id, chunk->volume / 128.0);
  }
  return old;
}

int Mix_Playing(int channel) {
  if (!s_open) return 0;
  if (channel >= 0) return channel < CHANNELS && WebAudioPlaying(channel);
  int n = 0;
  for (int ch = 0; ch < CHANNELS; ++ch) n += WebAudioPlaying(ch);
  return n;
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int) {
  if (!s_open || !chunk) {
    SDL_SetError("Tried to play a NULL chunk");
    return -1;
  }
  if (channel < 0) {
    for (int ch = 0; ch < CHANNELS && channel < 0; ++ch)
      if (!WebAudioPlaying(ch)) channel = ch;
    if (channel < 0) {
      SDL_SetError("No free channels available");
      return -1;
    }
  }
  if (channel >= CHANNELS) return -1;
  WebAudioPlay(channel, reinterpret_cast<WebChunk*>(chunk)->id, loops != 0, chunk->volume / 128.0);
  return channel;
}

int Mix_HaltChannel(int channel) {
  if (!s_open) return 0;
  for (int ch = 0; ch < CHANNELS; ++ch)
    if (channel < 0 || ch == channel) WebAudioHalt(ch);
  return 0;
}

int Mix_PlayMusic(Mix_Music* music, int loops) {
  if (!s_open || !music) {
    SDL_SetError("music parameter was NULL");
    return -1;
  }
  WebAudioMusic(music->id, loops < 0 || loops > 1, s_music_volume / 128.0);
  return 0;
}

int Mix_HaltMusic(void) {
  if (s_open) WebAudioMusicHalt();
  return 0;
}

int Mix_VolumeMusic(int volume) {
  const int old = s_music_volume;
  if (volume >= 0) {
    s_music_volume = Clamp(volume);
    if (s_open) WebAudioMusicVolume(s_music_volume / 128.0);
  }
  return old;
}

}  // extern "C"
