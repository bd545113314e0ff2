// The game's file readers against files that are not what they claim: things
// that are not regular files never block and are refused, limits hold, and a
// small file cannot claim a picture or a sound that would take a lot of memory.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/function.h"
#include "platform/gamefile.h"
#include "save/gameflag.h"
#include "sound/soundfile.h"
#include "support/badinput_support.h"
#include "support/support.h"

namespace {

void PutLE(std::string* s, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct FileCase {
  const char* name;
  void (*make)(const char* path);
  long expect;  // what ReadGameFile(path, buf, 16, 100) gives
};

const FileCase kFiles[] = {
    {"regular", [](const char* p) { PutFile(p, "0123456789"); }, 10},
    {"regular_longer_than_the_buffer", [](const char* p) { PutFile(p, std::string(50, 'x')); }, 16},
    {"regular_at_the_limit", [](const char* p) { PutFile(p, std::string(100, 'x')); }, 16},
    {"regular_over_the_limit", [](const char* p) { PutFile(p, std::string(101, 'x')); }, -1},
    {"sparse_8g", [](const char* p) { PutFile(p, ""), (void)truncate(p, 8LL << 30); }, -1},
    {"empty", [](const char* p) { PutFile(p, ""); }, 0},
    {"missing", [](const char*) {}, -1},
    {"directory", [](const char* p) { PutDir(p); }, -1},
    {"fifo", [](const char* p) { mkfifo(p, 0600); }, -1},
    {"link_to_dev_zero", [](const char* p) { (void)symlink("/dev/zero", p); }, -1},
    {"link_to_dev_urandom", [](const char* p) { (void)symlink("/dev/urandom", p); }, -1},
    {"link_to_a_regular_file",
     [](const char* p) {
       PutFile("target", "abc");
       (void)symlink("target", p);
     },
     3},
    {"dangling_link", [](const char* p) { (void)symlink("nowhere", p); }, -1},
};

TEST(GameFile, OnlyRegularFilesWithinTheLimitAreRead) {
  std::string dir = MakeTempDir("gamefile");
  {
    ScopedCwd cwd(dir);
    for (const FileCase& c : kFiles) {
      SCOPED_TRACE(c.name);
      c.make(c.name);
      auto t0 = std::chrono::steady_clock::now();
      char buf[16];
      EXPECT_EQ(ReadGameFile(c.name, buf, sizeof(buf), 100), c.expect);
      SDL_RWops* rw = RWFromGameFile(c.name, 100);
      EXPECT_EQ(rw != nullptr, c.expect >= 0);
      if (rw) SDL_RWclose(rw);
      size_t size = 0;
      int fd = OpenGameFile(c.name, 100, &size);
      EXPECT_EQ(fd >= 0, c.expect >= 0);
      if (fd >= 0) {
        EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        close(fd);
      }
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - t0)
                    .count();
      EXPECT_LT(ms, 1000) << "a reader waited on the file";
    }
  }
  RemoveTree(dir);
}

// A debug-switch file is read whole once; one larger than any list of
// switches is not one.
TEST(GameFile, DebugSwitchFileUpToOneMebibyte) {
  std::string dir = MakeTempDir("gamefile");
  {
    ScopedCwd cwd(dir);
    std::string text = "DebugKey=7\n";
    PutFile("debug.txt",
            text + std::string(DEBUG_FILE_MAX - text.size() - 12, 'x') + "\nDebugDisp=3");
    EXPECT_EQ(GetConfig("debug.txt", "DebugKey"), 7);
    EXPECT_EQ(GetConfig("debug.txt", "DebugDisp"), 3);
    PutFile("debug.txt", text + std::string(DEBUG_FILE_MAX - text.size() + 1, 'x'));
    EXPECT_EQ(GetConfig("debug.txt", "DebugKey"), 0);
  }
  RemoveTree(dir);
}

// An 8-bit picture of w x h whose body is the given run-length bytes.
std::string Rle8Bmp(int32_t w, int32_t h, const std::string& body) {
  const uint32_t offset = 54 + 256 * 4;
  std::string s = "BM";
  PutLE(&s, offset + static_cast<uint32_t>(body.size()), 4);
  PutLE(&s, 0, 4);
  PutLE(&s, offset, 4);
  PutLE(&s, 40, 4);
  PutLE(&s, static_cast<uint32_t>(w), 4);
  PutLE(&s, static_cast<uint32_t>(h), 4);
  PutLE(&s, 1, 2);
  PutLE(&s, 8, 2);
  PutLE(&s, 1, 4);  // RLE8
  PutLE(&s, static_cast<uint32_t>(body.size()), 4);
  PutLE(&s, 2835, 4);
  PutLE(&s, 2835, 4);
  PutLE(&s, 0, 4);
  PutLE(&s, 0, 4);
  for (int i = 0; i < 256; ++i) PutLE(&s, 0x00010101u * static_cast<uint32_t>(i), 4);
  return s + body;
}

SDL_Surface* BmpFromBytes(const std::string& bytes) {
  return LoadBmpRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

TEST(GameFile, RunLengthPicturesAreBoundByTheirData) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  // Two rows of four pixels of colour 7: a run of 4, end of line; then the end.
  std::string rows("\x04\x07\x00\x00\x04\x07\x00\x00\x00\x01", 10);
  SDL_Surface* honest = BmpFromBytes(Rle8Bmp(4, 2, rows));
  ASSERT_NE(honest, nullptr) << SDL_GetError();
  EXPECT_EQ(honest->w, 4);
  EXPECT_EQ(honest->h, 2);
  SDL_FreeSurface(honest);
  // Runs of 255 pixels pack 127 pixels to the byte: still honest.
  std::string runs;
  for (int y = 0; y < 64; ++y) runs += std::string("\xff\x07\xff\x07\x00\x00", 6);
  runs += std::string("\x00\x01", 2);
  SDL_Surface* packed = BmpFromBytes(Rle8Bmp(510, 64, runs));
  EXPECT_NE(packed, nullptr) << SDL_GetError();
  if (packed) SDL_FreeSurface(packed);
  // The end mark alone, claiming 8192 x 8192, or 300 x 300 from 2 bytes.
  EXPECT_EQ(BmpFromBytes(Rle8Bmp(8192, 8192, std::string("\x00\x01", 2))), nullptr);
  EXPECT_EQ(BmpFromBytes(Rle8Bmp(300, 300, std::string("\x00\x01", 2))), nullptr);
  SDL_Quit();
}

std::string Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t claimed, uint32_t real,
                bool with_fmt = true, uint16_t tag = 1) {
  std::string s = "RIFF";
  PutLE(&s, 36 + real, 4);
  s += "WAVE";
  s += "LIST";  // a chunk of no interest before the format
  PutLE(&s, 3, 4);
  s += "abc";
  s += '\0';
  if (with_fmt) {
    s += "fmt ";
    PutLE(&s, 16, 4);
    PutLE(&s, tag, 2);
    PutLE(&s, channels, 2);
    PutLE(&s, rate, 4);
    PutLE(&s, rate * channels * bits / 8, 4);
    PutLE(&s, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLE(&s, bits, 2);
  }
  s += "data";
  PutLE(&s, claimed, 4);
  return s + std::string(real, '\x10');
}

std::string WavTagged(uint16_t tag, uint32_t rate, uint16_t channels, uint16_t bits, uint32_t n) {
  return Wav(rate, channels, bits, n, n, true, tag);
}

bool WavOk(const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  bool ok = PlausibleWav(rw);
  EXPECT_EQ(SDL_RWtell(rw), 0) << "the stream is not back at its start";
  SDL_RWclose(rw);
  return ok;
}

TEST(GameFile, SoundsThatWouldGrowBeyondTheLimitAreRefused) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  };
  const Case kCases[] = {
      {"effect_44khz_stereo", Wav(44100, 2, 16, 40000, 40000), true},
      {"effect_22khz_8bit_mono", Wav(22050, 1, 8, 40000, 40000), true},
      {"one_hz", Wav(1, 1, 16, 1000, 1000), false},
      {"eight_khz_8bit_mono_eleven_seconds", Wav(8000, 1, 8, 88000, 88000), true},
      {"eight_khz_8bit_mono_a_minute", Wav(8000, 1, 8, 480000, 480000), false},
      {"eight_khz_8bit_mono_ten_minutes", Wav(8000, 1, 8, 4800000, 4800000), false},
      // 1.94 MB once converted is allowed; 2.12 MB is not.
      {"thousand_hz_8bit_mono_11000_samples", Wav(1000, 1, 8, 11000, 11000), true},
      {"thousand_hz_8bit_mono_12000_samples", Wav(1000, 1, 8, 12000, 12000), false},
      // The mixer would reserve what a damaged length claims.
      {"length_claimed_past_the_end", Wav(8000, 1, 8, 0x8b6a0258u, 1000), false},
      {"length_one_past_the_end", Wav(8000, 1, 8, 1001, 1000), false},
      {"float_stereo_48khz", WavTagged(3, 48000, 2, 32, 4000), true},
      {"ima_adpcm", WavTagged(0x11, 22050, 1, 4, 4000), false},
      {"mu_law", WavTagged(7, 8000, 1, 8, 4000), false},
      // The mixer copies past its buffer unless the samples are whole frames
      // of a power of two of bytes.
      {"seven_bytes_of_eight_channels", WavTagged(1, 65535, 8, 8, 7), false},
      {"nine_bytes_of_eight_channels", WavTagged(1, 8000, 8, 8, 9), false},
      {"six_channels", WavTagged(1, 44100, 6, 16, 1200), false},
      {"24_bits", WavTagged(1, 44100, 2, 24, 1200), false},
      {"eight_channels_whole_frames", WavTagged(1, 44100, 8, 16, 1600), true},
      {"no_format_chunk", Wav(44100, 2, 16, 1000, 1000, false), false},
      {"no_channels", Wav(44100, 0, 16, 1000, 1000), false},
      {"zero_bits", Wav(44100, 2, 0, 1000, 1000), false},
      {"not_riff", "RIFX" + Wav(44100, 2, 16, 100, 100).substr(4), false},
      {"just_the_magic", "RIFF\x04\0\0\0WAVE", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(WavOk(c.bytes), c.ok) << c.name;
}

SDL_RWops* MemoryStream(const std::string& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// What all effects loaded together take once converted has one bound: four
// effects of 1.94 MB fit in 8 MB, a fifth does not until one is freed.
TEST(GameFile, EffectsLoadedTogetherShareOneBound) {
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
  const std::string wav = Wav(1000, 1, 8, 11000, 11000);
  Mix_Chunk* loaded[4] = {};
  for (Mix_Chunk*& c : loaded) {
    c = LoadEffectRW(MemoryStream(wav));
    EXPECT_NE(c, nullptr) << Mix_GetError();
  }
  Mix_Chunk* fifth = LoadEffectRW(MemoryStream(wav));
  EXPECT_EQ(fifth, nullptr) << "five effects of 1.94 MB are more than 8 MB";
  FreeEffect(fifth);
  // The game's own effects are small: they still fit beside the four.
  Mix_Chunk* small = LoadEffectRW(MemoryStream(Wav(44100, 1, 16, 200000, 200000)));
  EXPECT_NE(small, nullptr) << "200 KB of 44.1 kHz mono take 400 KB";
  FreeEffect(small);
  FreeEffect(loaded[0]);
  loaded[0] = LoadEffectRW(MemoryStream(wav));
  EXPECT_NE(loaded[0], nullptr) << "a freed effect's room is not given back";
  for (Mix_Chunk* c : loaded) FreeEffect(c);
  Mix_CloseAudio();
  SDL_Quit();
}

TEST(GameFile, MusicMustBeOggVorbisAtAnOrdinaryRate) {
  std::string ogg = ReadWholeFile(AssetPath("sound/bgm/01.ogg"));
  if (ogg.empty()) GTEST_SKIP() << "generated assets missing";
  auto ok = [](std::string bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    bool r = PlausibleOgg(rw);
    SDL_RWclose(rw);
    return r;
  };
  EXPECT_TRUE(ok(ogg));
  size_t id = 27 + static_cast<unsigned char>(ogg[26]);
  std::string one_hz = ogg;
  one_hz.replace(id + 12, 4, std::string("\x01\0\0\0", 4));
  EXPECT_FALSE(ok(one_hz));
  std::string no_channels = ogg;
  no_channels[id + 11] = 0;
  EXPECT_FALSE(ok(no_channels));
  EXPECT_FALSE(ok(ogg.substr(0, id + 8)));
  EXPECT_FALSE(ok("OggS"));
  EXPECT_FALSE(ok(Wav(44100, 2, 16, 100, 100)));
}

}  // namespace
