// Reading the game's sound files within limits.
#include "sound/soundfile.h"

#include <cstdint>
#include <cstring>

#include "platform/gamefile.h"

namespace {

uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Reads exactly n bytes at a position of the stream.
bool ReadAt(SDL_RWops* rw, Sint64 at, void* out, size_t n) {
  return SDL_RWseek(rw, at, RW_SEEK_SET) == at && SDL_RWread(rw, out, 1, n) == static_cast<int>(n);
}

// The streams the pieces of music read from, kept until the piece is freed.
struct MusicStream {
  Mix_Music* piece;
  SDL_RWops* rw;
};
MusicStream s_streams[32];

// The effects loaded now and what each takes once converted (as its file
// claims: the web edition's mixer converts in the browser).
struct EffectCost {
  Mix_Chunk* effect;
  long long mixed;
};
EffectCost s_effects[32];

long long EffectsMixed() {
  long long sum = 0;
  for (const EffectCost& e : s_effects) sum += e.mixed;
  return sum;
}

}  // namespace

long long MixedBytesOfWav(SDL_RWops* rw) {
  Sint64 size = SDL_RWseek(rw, 0, RW_SEEK_END);
  unsigned char h[12];
  bool ok = size >= 12 && ReadAt(rw, 0, h, sizeof(h)) && memcmp(h, "RIFF", 4) == 0 &&
            memcmp(h + 8, "WAVE", 4) == 0;
  int64_t tag = 0, rate = 0, channels = 0, bits = 0, align = 0, data = -1;
  // The chunks in turn until the format and the samples are both found. The
  // reader reserves what a chunk's length claims before it reads, so every
  // chunk on the way must lie within the file.
  for (Sint64 at = 12; ok && (rate == 0 || data < 0);) {
    unsigned char c[8];
    if (at + 8 > size || !ReadAt(rw, at, c, sizeof(c))) {
      ok = false;
      break;
    }
    int64_t len = Le32(c + 4);
    if (len > size - (at + 8)) {
      ok = false;
      break;
    }
    if (memcmp(c, "fmt ", 4) == 0 && rate == 0) {
      unsigned char f[16];
      if (len < 16 || !ReadAt(rw, at + 8, f, sizeof(f))) {
        ok = false;
        break;
      }
      tag = Le16(f);
      channels = Le16(f + 2);
      rate = Le32(f + 4);
      align = Le16(f + 12);
      bits = Le16(f + 14);
      if (rate == 0) ok = false;
    } else if (memcmp(c, "data", 4) == 0 && data < 0) {
      data = len;
    }
    at += 8 + len + (len & 1);
  }
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  // Plain samples only: integer PCM of 8, 16 or 32 bits, or 32-bit floats;
  // the packed formats grow by what their blocks claim, not by their bits.
  // The mixer's conversion rounds the sound down to whole frames with a mask,
  // and copies the whole: a frame must be a power of two of bytes, and the
  // samples whole frames of it.
  bool plain = (tag == 1 && (bits == 8 || bits == 16 || bits == 32)) || (tag == 3 && bits == 32);
  bool frames = channels == 1 || channels == 2 || channels == 4 || channels == 8;
  int64_t frame = channels * bits / 8;
  if (!ok || !plain || !frames || align != frame || data < frame || data % frame != 0 ||
      rate < 1000 || rate > 384000)
    return -1;
  // Seconds of sound times the mixer's 44,100 frames of four bytes a second;
  // a low rate or a thin format grows by the ratio.
  const int64_t mixed_per_second = 44100 * 4;
  int64_t file_bits_per_second = rate * channels * bits;
  return (data * 8 * mixed_per_second + file_bits_per_second - 1) / file_bits_per_second;
}

bool PlausibleWav(SDL_RWops* rw) {
  long long mixed = MixedBytesOfWav(rw);
  return mixed >= 0 && mixed <= kMaxEffectMixedBytes;
}

bool PlausibleOgg(SDL_RWops* rw) {
  // The first page of an Ogg stream carries the Vorbis identification header.
  unsigned char page[27 + 255];
  unsigned char id[16];
  bool ok = ReadAt(rw, 0, page, 27) && memcmp(page, "OggS", 4) == 0 &&
            ReadAt(rw, 27, page + 27, page[26]) && ReadAt(rw, 27 + page[26], id, sizeof(id)) &&
            id[0] == 1 && memcmp(id + 1, "vorbis", 6) == 0;
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  if (!ok) return false;
  uint32_t channels = id[11], rate = Le32(id + 12);
  return channels >= 1 && channels <= 8 && rate >= 8000 && rate <= 192000;
}

Mix_Chunk* LoadEffectRW(SDL_RWops* rw) {
  if (!rw) return nullptr;
  EffectCost* free_entry = nullptr;
  for (EffectCost& e : s_effects)
    if (!e.effect) {
      free_entry = &e;
      break;
    }
  long long mixed = MixedBytesOfWav(rw);
  if (!free_entry || mixed < 0 || mixed > kMaxEffectMixedBytes ||
      EffectsMixed() + mixed > kMaxEffectsMixedBytes) {
    SDL_RWclose(rw);
    return nullptr;
  }
  Mix_Chunk* effect = Mix_LoadWAV_RW(rw, 1);
  if (effect) *free_entry = {effect, mixed};
  return effect;
}

void FreeEffect(Mix_Chunk* effect) {
  if (!effect) return;
  for (EffectCost& e : s_effects)
    if (e.effect == effect) e = {nullptr, 0};
  Mix_FreeChunk(effect);
}

Mix_Music* LoadMusicRW(SDL_RWops* rw) {
  if (!rw) return nullptr;
  MusicStream* free_entry = nullptr;
  for (MusicStream& s : s_streams)
    if (!s.piece) {
      free_entry = &s;
      break;
    }
  // Ogg Vorbis only: the mixer's streaming of WAV music frees a chunk twice
  // or loops for ever on some damaged files.
  if (!free_entry || !PlausibleOgg(rw)) {
    SDL_RWclose(rw);
    return nullptr;
  }
  // The mixer is not asked to close the stream: the piece reads from it
  // while it plays, and FreeMusicFile closes it after the piece.
  Mix_Music* piece = Mix_LoadMUS_RW(rw);
  if (!piece) {
    SDL_RWclose(rw);
    return nullptr;
  }
  free_entry->piece = piece;
  free_entry->rw = rw;
  return piece;
}

void FreeMusicFile(Mix_Music* piece) {
  if (!piece) return;
  Mix_FreeMusic(piece);
  for (MusicStream& s : s_streams)
    if (s.piece == piece) {
      SDL_RWclose(s.rw);
      s.piece = nullptr;
      s.rw = nullptr;
    }
}

Mix_Chunk* LoadEffectFile(const char* path) {
  return LoadEffectRW(RWFromGameFile(path, kMaxEffectFileBytes));
}

Mix_Music* LoadMusicFile(const char* path) {
  return LoadMusicRW(RWFromGameFile(path, kMaxMusicFileBytes));
}
