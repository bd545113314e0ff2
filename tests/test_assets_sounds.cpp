// The generated sounds: every effect is a clean 16-bit WAV the mixer loads,
// every piece of music an Ogg Vorbis loop of at least a minute that joins
// its end to its start without a jump, and the generator repeats itself exactly.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/support.h"

namespace {

// Checks the generated sounds from three sides: the bytes of each WAV, the decoded samples of each
// Ogg loop, and loading and playing through SDL_mixer. The two tables of file names drive these
// checks, so a sound listed there is also loaded and compared between runs. Effects go from
// ReadFile through ParseWav into level measurements, while music goes through DecodeOgg and is
// measured around its loop point. The last test runs the generator twice and compares both results
// with the files in the run directory.
const std::string kSoundDir = std::string(TESSAROON_RUN_DIR) + "/sound";

struct EffectCase {
  const char* file;
  // Exclusive upper limit on the length: at 44100 Hz, 0.1 allows at most 4409 samples.
  double max_seconds;
};
// The game's nine effects; the shot tick is heard many times a second and must stay short.
const EffectCase kEffects[] = {
    {"attack.wav", 3.0},  {"damage.wav", 3.0}, {"bom1.wav", 3.0},
    {"bom2.wav", 3.0},    {"bom3.wav", 3.0},   {"boss_dead.wav", 2.5},
    {"defence.wav", 3.0}, {"hit.wav", 0.1},    {"select.wav", 3.0},
};
const char* const kMusic[] = {"01.ogg", "02.ogg", "03.ogg"};

// A file that can't be opened gives an empty vector, not an error. ParseWav then rejects it for
// its size, and the generator test asserts that its first copy isn't empty.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::vector<unsigned char> data;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return data;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) data.insert(data.end(), buf, buf + n);
  fclose(f);
  return data;
}

// The top byte is widened to unsigned before the shift, since a value of 128 or more moved up 24
// bits doesn't fit a signed int.
uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}
// Yields 0 to 65535. Signed samples need a cast to int16_t afterwards: bytes FF FF read as 65535
// and become -1.
int Le16(const unsigned char* p) {
  return p[0] | (p[1] << 8);
}

// A WAV file walked chunk by chunk; samples are the first channel, -1..1.
struct Wav {
  // Set only once a data chunk has been read after a valid 16-bit fmt chunk; on every other way
  // out, error holds the reason.
  bool ok = false;
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<double> samples;
  std::string error;
};

Wav ParseWav(const std::vector<unsigned char>& d) {
  Wav w;
  if (d.size() < 12 || memcmp(d.data(), "RIFF", 4) != 0 || memcmp(d.data() + 8, "WAVE", 4) != 0) {
    w.error = "no RIFF/WAVE header";
    return w;
  }
  // The RIFF size field counts what follows its own 8 bytes, so a 1000-byte file must say 992.
  if (Le32(d.data() + 4) != d.size() - 8) {
    w.error = "RIFF size does not match the file";
    return w;
  }
  bool have_fmt = false;
  size_t pos = 12;
  while (pos + 8 <= d.size()) {
    uint32_t len = Le32(d.data() + pos + 4);
    const unsigned char* body = d.data() + pos + 8;
    // Checked before the body is touched, so the reads below stay inside the buffer.
    if (pos + 8 + len > d.size()) {
      w.error = "chunk runs past the end";
      return w;
    }
    // The last field used ends at byte 16 of the body, hence the minimum length. A shorter fmt
    // chunk is passed over, and the data chunk then fails for lack of a format.
    if (memcmp(d.data() + pos, "fmt ", 4) == 0 && len >= 16) {
      w.format = Le16(body);
      w.channels = Le16(body + 2);
      w.rate = (int)Le32(body + 4);
      w.bits = Le16(body + 14);
      have_fmt = true;
    } else if (memcmp(d.data() + pos, "data", 4) == 0) {
      // Refusing zero channels also keeps the loop below finite, as its step would otherwise be 0.
      if (!have_fmt || w.bits != 16 || w.channels < 1) {
        w.error = "data before a 16-bit fmt chunk";
        return w;
      }
      size_t frame = 2 * (size_t)w.channels;
      for (size_t i = 0; i + frame <= len; i += frame)
        w.samples.push_back((int16_t)Le16(body + i) / 32768.0);
      w.ok = true;
      return w;
    }
    // RIFF pads chunks to an even length without counting the pad byte: a 5-byte body puts the
    // next header 14 bytes on, not 13.
    pos += 8 + len + (len & 1);
  }
  w.error = "no data chunk";
  return w;
}

// Loudest RMS over 50 ms windows: how loud an effect feels.
double ShortTermRms(const std::vector<double>& x) {
  const size_t win = 2205;
  double best = 0.0;
  // Windows start every 10 ms and so overlap, which keeps a short burst from being split between
  // two of them. 4410 samples give six starts, 0 to 2205.
  for (size_t start = 0; start < x.size(); start += 441) {
    size_t end = std::min(x.size(), start + win);
    double sum = 0.0;
    for (size_t i = start; i < end; ++i) sum += x[i] * x[i];
    best = std::max(best, std::sqrt(sum / (double)(end - start)));
    // Stops at the first window that reaches the end; later ones would be ever shorter tails, in
    // which a few loud samples could pass for a loud effect.
    if (end == x.size()) break;
  }
  return best;
}

TEST(SoundEffects, CleanShortLevelledWavs) {
  double quietest = 1e9, loudest = 0.0;
  for (const EffectCase& c : kEffects) {
    SCOPED_TRACE(c.file);
    Wav w = ParseWav(ReadFile(kSoundDir + "/se/" + c.file));
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.format, 1);
    EXPECT_TRUE(w.channels == 1 || w.channels == 2);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    // Fatal, because the mean, front() and back() below need samples.
    ASSERT_GT(w.samples.size(), 441u);
    EXPECT_LT(w.samples.size() / 44100.0, c.max_seconds);
    double peak = 0.0, mean = 0.0;
    for (double s : w.samples) {
      peak = std::max(peak, std::fabs(s));
      mean += s;
    }
    mean /= (double)w.samples.size();
    EXPECT_GT(peak, 0.25);   // above -12 dBFS: clearly audible
    EXPECT_LT(peak, 0.895);  // below -1 dBFS: no clipping
    EXPECT_LT(std::fabs(mean), 0.005);
    // An effect that starts or ends far from zero would click.
    EXPECT_LT(std::fabs(w.samples.front()), 0.01);
    EXPECT_LT(std::fabs(w.samples.back()), 0.01);
    double rms = ShortTermRms(w.samples);
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
  }
  // No effect much louder than another.
  EXPECT_LT(20.0 * std::log10(loudest / quietest), 4.0);
}

TEST(SoundEffects, BossExplosionHasItsLongTail) {
  Wav w = ParseWav(ReadFile(kSoundDir + "/se/boss_dead.wav"));
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_GE(w.samples.size() / 44100.0, 1.5);
  // The rumble still sounds a second in.
  std::vector<double> late(w.samples.begin() + 44100, w.samples.begin() + 44100 + 4410);
  EXPECT_GT(ShortTermRms(late), 0.02);
}

// The mixer opened as the game opens it, on the dummy driver.
class SoundMixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before SDL_Init, which picks the driver. The final 0 leaves a driver already set
    // in the environment in place.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_Quit();
  }
};

TEST_F(SoundMixer, LoadsEveryEffectAndPiece) {
  for (const EffectCase& c : kEffects) {
    std::string path = kSoundDir + "/se/" + c.file;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << c.file << ": " << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u) << c.file;
    Mix_FreeChunk(chunk);
  }
  for (const char* file : kMusic) {
    std::string path = kSoundDir + "/bgm/" + file;
    Mix_Music* mus = Mix_LoadMUS(path.c_str());
    ASSERT_NE(mus, nullptr) << file << ": " << Mix_GetError();
    EXPECT_EQ(Mix_PlayMusic(mus, -1), 0) << file << ": " << Mix_GetError();
    Mix_HaltMusic();
    Mix_FreeMusic(mus);
  }
}

// Decodes a whole Ogg Vorbis file into interleaved 16-bit samples.
bool DecodeOgg(const std::string& path, std::vector<int16_t>* pcm, int* channels, long* rate) {
  OggVorbis_File vf;
  // On failure the output arguments stay as they were.
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_info* vi = ov_info(&vf, -1);
  *channels = vi->channels;
  *rate = vi->rate;
  char buf[16384];
  int section = 0;
  long got;
  while ((got = ov_read(&vf, buf, sizeof(buf), 0, 2, 1, &section)) > 0) {
    const int16_t* s = reinterpret_cast<const int16_t*>(buf);
    pcm->insert(pcm->end(), s, s + got / 2);
  }
  ov_clear(&vf);
  // ov_read gives 0 at the end of the stream and a negative value on an error, so a damaged file
  // returns false even though pcm holds the part decoded so far.
  return got == 0;
}

// Here from and count are in frames, and the result is in 16-bit units, not -1..1. With two
// channels, frame 3 of channel 1 is pcm[7].
double WindowRms(const std::vector<int16_t>& pcm, int channels, int ch, long from, long count) {
  double sum = 0.0;
  for (long i = from; i < from + count; ++i)
    sum += (double)pcm[i * channels + ch] * pcm[i * channels + ch];
  return std::sqrt(sum / (double)count);
}

TEST(Music, MinuteLongLoopsThatJoinWithoutAJump) {
  for (const char* file : kMusic) {
    SCOPED_TRACE(file);
    std::vector<int16_t> pcm;
    int channels = 0;
    long rate = 0;
    ASSERT_TRUE(DecodeOgg(kSoundDir + "/bgm/" + file, &pcm, &channels, &rate));
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(rate, 44100);
    long frames = (long)pcm.size() / channels;
    EXPECT_GE(frames, 60L * 44100);
    ASSERT_GT(frames, 44100L);
    const long near = 4410;  // 100 ms each side of the join
    for (int ch = 0; ch < channels; ++ch) {
      // The typical sample step where the end meets the start.
      double sum = 0.0;
      long steps = 0;
      // Each side adds 4409 steps, 8818 in all. The step across the join is left out so that a
      // jump there can't raise its own limit.
      for (long i = frames - near + 1; i < frames; ++i, ++steps)
        sum += std::abs(pcm[i * channels + ch] - pcm[(i - 1) * channels + ch]);
      for (long i = 1; i < near; ++i, ++steps)
        sum += std::abs(pcm[i * channels + ch] - pcm[(i - 1) * channels + ch]);
      double typical = sum / (double)steps;
      double join = std::abs(pcm[ch] - pcm[(frames - 1) * channels + ch]);
      // A typical step of 200 allows a join of up to 600. Pure silence would pass here with 0
      // against 0, but fails the level checks below.
      EXPECT_LE(join, 3.0 * typical) << "channel " << ch << ", typical step " << typical;
      // No gap and no fade at the loop point: both sides sound at a similar level.
      double end_rms = WindowRms(pcm, channels, ch, frames - 2205, 2205);
      double start_rms = WindowRms(pcm, channels, ch, 0, 2205);
      EXPECT_GT(end_rms, 300.0);
      EXPECT_GT(start_rms, 300.0);
      EXPECT_LT(std::fabs(20.0 * std::log10(end_rms / start_rms)), 10.0);
    }
  }
}

// Runs the generator into a fresh directory; returns that directory.
std::string Generate(const char* tag) {
  std::string dir = MakeTempDir(tag);
  std::string cmd = std::string("\"") + TESSAROON_BINARY_DIR + "/gen_sounds\" \"" + dir + "\"";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return dir;
}

TEST(SoundGenerator, WritesTheSameBytesEveryRun) {
  std::string a = Generate("sounds-a");
  std::string b = Generate("sounds-b");
  std::vector<std::string> files;
  for (const EffectCase& c : kEffects) files.push_back(std::string("/sound/se/") + c.file);
  for (const char* m : kMusic) files.push_back(std::string("/sound/bgm/") + m);
  for (const std::string& f : files) {
    std::vector<unsigned char> first = ReadFile(a + f);
    // Without this, a file missing from both runs would compare as equal, empty against empty.
    ASSERT_FALSE(first.empty()) << f;
    EXPECT_TRUE(first == ReadFile(b + f)) << f << " differs between two runs";
    EXPECT_TRUE(first == ReadFile(std::string(TESSAROON_RUN_DIR) + f))
        << f << " differs from the build's copy";
  }
  RemoveTree(a);
  RemoveTree(b);
}

}  // namespace
