// Writes the seed corpus of the fuzz targets: debug switch files, settings
// files of awkward sizes and contents, small pictures, whole and damaged, WAV
// files of every sample format the mixer reads, and short Ogg Vorbis pieces.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gen_sounds/music.h"

static void WriteFile(const std::string& path, const void* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) fwrite(data, 1, size, f);
  fclose(f);
}

static void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, text.data(), text.size());
}

static uint32_t g_seed = 12345;
static uint32_t Next() {
  g_seed = g_seed * 1664525u + 1013904223u;
  return g_seed >> 8;
}

static void DebugSeeds(const std::string& dir) {
  WriteText(dir + "/empty", "");
  WriteText(dir + "/all_on", "DebugDisp=1\nDebugMuteki=1\nDebugKey=1\n");
  WriteText(dir + "/digits_then_text", "DebugKey=12abc\n");
  WriteText(dir + "/minus", "DebugKey=-1\nDebugDisp= 1\n");
  WriteText(dir + "/no_equals", "DebugMuteki 1\n");
  WriteText(dir + "/huge_number", "DebugDisp=99999999999999999999999\n");
  WriteText(dir + "/long_line", std::string(600, 'x') + "DebugKey=3\n");
  std::string junk;
  for (int i = 0; i < 700; ++i) junk += static_cast<char>(Next() & 0xff);
  WriteText(dir + "/binary_junk", junk);
}

static void ConfigSeeds(const std::string& dir) {
  const size_t sizes[] = {0, 1, 100, 4095, 4096, 4097};
  for (size_t n : sizes) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(Next());
    WriteFile(dir + "/random_" + std::to_string(n), bytes.data(), n);
  }
  std::vector<int32_t> slots(1024, 0);
  slots[64] = 7;    // a difficulty that does not exist
  slots[7] = 1000;  // a key map entry outside the key events
  slots[3] = -5;
  slots[59] = 999;  // the play-time clock at its limit
  slots[58] = slots[57] = slots[56] = 59;
  slots[201] = 2147483647;  // a high score at the top of the range
  WriteFile(dir + "/odd_slots", slots.data(), slots.size() * 4);
}

static void SaveSurface(SDL_Surface* s, const std::string& path) {
  if (!s) return;
  SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
}

static void BmpSeeds(const std::string& dir) {
  const int depths[] = {8, 24, 32};
  for (int bpp : depths) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 48, 40, bpp, 0, 0, 0, 0);
    if (!s) continue;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->pitch; ++x)
        static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = static_cast<uint8_t>(Next());
    SDL_UnlockSurface(s);
    SaveSurface(s, dir + "/small_" + std::to_string(bpp) + ".bmp");
  }
  // A whole picture cut short, and one whose header claims a huge size.
  std::string whole = dir + "/small_24.bmp";
  FILE* f = fopen(whole.c_str(), "rb");
  if (f) {
    std::vector<uint8_t> bytes(8192);
    size_t n = fread(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    WriteFile(dir + "/truncated.bmp", bytes.data(), n / 2);
    if (n > 26) {
      std::vector<uint8_t> big(bytes.begin(), bytes.begin() + n);
      const int32_t huge = 1 << 20;
      memcpy(&big[18], &huge, 4);
      memcpy(&big[22], &huge, 4);
      WriteFile(dir + "/huge_header.bmp", big.data(), big.size());
    }
  }
  WriteText(dir + "/not_a_picture.bmp", "BM this is not a picture");
}

static void PutLE(std::vector<uint8_t>* v, uint32_t x, int n) {
  for (int i = 0; i < n; ++i) v->push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A PCM (or other format tag) WAV file of the given layout and sample bytes.
static std::vector<uint8_t> Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                uint32_t bytes) {
  std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
  PutLE(&v, 36 + bytes, 4);
  for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<uint8_t>(c));
  PutLE(&v, 16, 4);
  PutLE(&v, tag, 2);
  PutLE(&v, channels, 2);
  PutLE(&v, rate, 4);
  PutLE(&v, rate * channels * bits / 8, 4);
  PutLE(&v, static_cast<uint32_t>(channels * bits / 8), 2);
  PutLE(&v, bits, 2);
  for (char c : std::string("data")) v.push_back(static_cast<uint8_t>(c));
  PutLE(&v, bytes, 4);
  for (uint32_t i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(Next()));
  return v;
}

static void WavSeeds(const std::string& dir) {
  struct Layout {
    const char* name;
    uint16_t tag, channels;
    uint32_t rate;
    uint16_t bits;
  };
  static const Layout kLayouts[] = {
      {"pcm16_stereo_44k", 1, 2, 44100, 16},   {"pcm16_mono_44k", 1, 1, 44100, 16},
      {"pcm8_mono_22k", 1, 1, 22050, 8},       {"pcm8_mono_8k", 1, 1, 8000, 8},
      {"float32_stereo_48k", 3, 2, 48000, 32}, {"alaw_mono_8k", 6, 1, 8000, 8},
      {"mulaw_mono_8k", 7, 1, 8000, 8},        {"ima_adpcm_mono_22k", 0x11, 1, 22050, 4},
      {"pcm24_stereo_96k", 1, 2, 96000, 24},
  };
  for (const Layout& l : kLayouts) {
    std::vector<uint8_t> v = Wav(l.tag, l.channels, l.rate, l.bits, 600);
    WriteFile(dir + "/" + l.name + ".wav", v.data(), v.size());
  }
  std::vector<uint8_t> cut = Wav(1, 2, 44100, 16, 600);
  WriteFile(dir + "/truncated.wav", cut.data(), 60);
}

static void OggSeeds(const std::string& dir) {
  // Half a second of a chord and a moment of silence, the way the music is made.
  std::vector<float> left(22050), right(22050);
  for (size_t i = 0; i < left.size(); ++i) {
    float t = static_cast<float>(i) / 44100.0f;
    left[i] = 0.3f * __builtin_sinf(6.2831853f * 440.0f * t);
    right[i] = 0.3f * __builtin_sinf(6.2831853f * 660.0f * t);
  }
  WriteOggVorbis(dir + "/chord.ogg", left, right);
  std::vector<float> quiet(2048, 0.0f);
  WriteOggVorbis(dir + "/silence.ogg", quiet, quiet);
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string out = argv[1];
  mkdir(out.c_str(), 0755);
  const char* const kinds[] = {"debugtxt", "config", "bmp", "wav", "ogg", "replay"};
  for (const char* k : kinds) mkdir((out + "/" + k).c_str(), 0755);
  DebugSeeds(out + "/debugtxt");
  ConfigSeeds(out + "/config");
  BmpSeeds(out + "/bmp");
  WavSeeds(out + "/wav");
  OggSeeds(out + "/ogg");
  return 0;
}
