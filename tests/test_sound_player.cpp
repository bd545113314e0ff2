// The sound player's channel record against what the mixer really plays.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frame/scene.h"
#include "frame/volume.h"
#include "sound/util_snd.h"
#include "support/frame_support.h"

namespace {

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(0), 0);
    soundInitBuffer();
    ASSERT_EQ(sound_use, 1) << "the audio driver did not open: " << SDL_GetError();
    // Long effects stay on their channel for the whole test; ids 9 and 10 are short.
    for (int id = 0; id <= 8; ++id) {
      std::string p = "se" + std::to_string(id) + ".wav";
      WriteTestWav(p, 3000);
      soundLoadBufferSE(id, p.c_str());
    }
    WriteTestWav("short.wav", 20);
    soundLoadBufferSE(9, "short.wav");
    // Music is Ogg Vorbis: the generated title theme.
    soundLoadBuffer(0, TESSAROON_RUN_DIR "/sound/bgm/01.ogg", -1);
    ASSERT_EQ(sound_use, 1);
  }
  void TearDown() override {
    soundStopBgm(0);
    soundStopSeAll();
    soundRelease();
    SDL_Quit();
  }
  // Waits (bounded) until the mixer has finished a channel.
  static void WaitChannelDone(int ch) {
    for (int i = 0; i < 3000 && Mix_Playing(ch); ++i) SDL_Delay(1);
  }
  Sandbox box{false, Sandbox::NO_ASSETS};
};

TEST_F(SoundTest, StartsEmpty) {
  soundRelease();
  soundInitBuffer();
  EXPECT_EQ(musicPlayNum, -1);
  EXPECT_EQ(play_bgmvol, 128);
  EXPECT_EQ(play_sevol, 128);
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) EXPECT_EQ(chunkChannel[ch], -1);
  for (int i = 0; i < SOUND_SE_NUM; ++i) EXPECT_EQ(chunk[i], nullptr);
  for (int i = 0; i < SOUND_BGM_NUM; ++i) EXPECT_EQ(music[i], nullptr);
}

TEST_F(SoundTest, NineEffectsInOneFrame) {
  for (int id = 0; id <= 8; ++id) soundPlaySe(id);
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) {
    EXPECT_EQ(chunkChannel[ch], ch) << ch;
    EXPECT_TRUE(Mix_Playing(ch)) << ch;
    EXPECT_EQ(Mix_GetChunk(ch), chunk[ch]) << ch;
  }
  // The ninth was dropped, nothing was cut for it.
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) EXPECT_NE(Mix_GetChunk(ch), chunk[8]);
  soundPlayCtrl();
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) EXPECT_EQ(chunkChannel[ch], ch);
}

TEST_F(SoundTest, SameEffectTwiceRestarts) {
  soundPlaySe(3);
  soundPlaySe(5);
  EXPECT_EQ(chunkChannel[0], 3);
  EXPECT_EQ(chunkChannel[1], 5);
  soundPlayCtrl();
  soundPlaySe(3);  // cut and restarted on its old channel, the lowest free one
  EXPECT_EQ(chunkChannel[0], 3);
  EXPECT_EQ(chunkChannel[1], 5);
  EXPECT_EQ(chunkChannel[2], -1);
  EXPECT_TRUE(Mix_Playing(0));
  soundPlaySe(5);  // channel 0 busy: 5 goes back to channel 1
  EXPECT_EQ(chunkChannel[1], 5);
  EXPECT_EQ(chunkChannel[2], -1);
  int count = 0;
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) count += Mix_Playing(ch) ? 1 : 0;
  EXPECT_EQ(count, 2);
}

TEST_F(SoundTest, RestartTakesLowerFreeChannel) {
  soundPlaySe(1);  // ch 0
  soundPlaySe(2);  // ch 1
  soundStopSe(1);  // ch 0 free
  EXPECT_EQ(chunkChannel[0], -1);
  EXPECT_FALSE(Mix_Playing(0));
  soundPlaySe(2);  // cut on ch 1, restarted on ch 0
  EXPECT_EQ(chunkChannel[0], 2);
  EXPECT_EQ(chunkChannel[1], -1);
  EXPECT_TRUE(Mix_Playing(0));
  EXPECT_FALSE(Mix_Playing(1));
}

TEST_F(SoundTest, FinishedChannelIsFreedByTheFrameStep) {
  soundPlaySe(9);
  ASSERT_EQ(chunkChannel[0], 9);
  WaitChannelDone(0);
  ASSERT_FALSE(Mix_Playing(0));
  EXPECT_EQ(chunkChannel[0], 9);  // the record follows only with the frame step
  soundPlayCtrl();
  EXPECT_EQ(chunkChannel[0], -1);
  soundPlaySe(4);
  EXPECT_EQ(chunkChannel[0], 4);
}

TEST_F(SoundTest, StopAll) {
  for (int id = 0; id < 4; ++id) soundPlaySe(id);
  soundStopSeAll();
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) {
    EXPECT_EQ(chunkChannel[ch], -1);
    EXPECT_FALSE(Mix_Playing(ch));
  }
}

TEST_F(SoundTest, MusicSlots) {
  soundPlayBgm(0);
  EXPECT_EQ(musicPlayNum, 0);
  EXPECT_EQ(musicLoop[0], -1);
  EXPECT_TRUE(Mix_PlayingMusic());
  soundPlayBgm(-1);
  soundPlayBgm(5);  // never loaded
  EXPECT_EQ(musicPlayNum, 0);
  EXPECT_TRUE(Mix_PlayingMusic());
  Mix_Music* before = music[0];
  soundLoadBuffer(0, "se1.wav", 2);  // a filled slot is not reloaded
  EXPECT_EQ(music[0], before);
  EXPECT_EQ(musicLoop[0], -1);
  soundStopBgm(5);  // the slot must hold a piece
  EXPECT_EQ(musicPlayNum, 0);
  soundStopBgm(0);
  EXPECT_EQ(musicPlayNum, -1);
  EXPECT_FALSE(Mix_PlayingMusic());
  soundLoadBuffer(1, "missing.ogg", -1);
  EXPECT_EQ(music[1], nullptr);
  EXPECT_EQ(sound_use, 1);  // a missing piece leaves the rest of the sound on
}

TEST_F(SoundTest, Volumes) {
  soundPlayBgm(0);
  Set_Volume(59);
  EXPECT_EQ(play_bgmvol, 59);
  EXPECT_EQ(play_sevol, 59);
  EXPECT_EQ(Mix_VolumeMusic(-1), 59);
  for (int id = 0; id <= 9; ++id) EXPECT_EQ(Mix_VolumeChunk(chunk[id], -1), 59) << id;
  // The effect volume reaches the playing music at once; the next start of
  // the music takes the music volume.
  soundSetVolumeBgm(100);
  soundSetVolumeAll(20);
  EXPECT_EQ(Mix_VolumeMusic(-1), 20);
  soundPlayBgm(0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 100);
}

TEST_F(SoundTest, FailedEffectTurnsSoundOff) {
  soundPlayBgm(0);
  soundLoadBufferSE(10, "missing.wav");
  EXPECT_EQ(sound_use, 0);
  EXPECT_EQ(chunk[10], nullptr);
  soundStopBgm(0);  // ignored: sound is off
  EXPECT_EQ(musicPlayNum, 0);
  soundStopSeAll();
  soundPlaySe(1);
  EXPECT_EQ(chunkChannel[0], -1);
  EXPECT_FALSE(Mix_Playing(0));
}

// Without any audio device the game goes on silently.
TEST(SoundNoDevice, EverythingIsIgnored) {
  Sandbox box{false, Sandbox::NO_ASSETS};
  const char* old = getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_EQ(SDL_Init(0), 0);
  soundInitBuffer();
  EXPECT_EQ(sound_use, 0);
  WriteTestWav("a.wav", 50);
  soundLoadBuffer(0, "a.wav", -1);
  soundLoadBufferSE(0, "a.wav");
  soundPlayBgm(0);
  soundPlaySe(0);
  soundPlayCtrl();
  Set_Volume(40);
  EXPECT_EQ(musicPlayNum, -1);
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) EXPECT_EQ(chunkChannel[ch], -1);
  soundStopBgm(0);
  soundStopSeAll();
  soundRelease();
  SDL_Quit();
  if (old) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
