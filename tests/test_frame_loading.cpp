// The game's start: what the logo's first frames draw loads before the first
// frame, the rest a step a frame or at once when something needs it, and
// every frame shows what it shows when everything loads at once. Sheets load
// a band of rows at a time into the pixels SDL's own reader makes.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/init.h"
#include "frame/loading.h"
#include "frame/scene.h"
#include "frame/volume.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "platform/present.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"
#include "support/support.h"

namespace {

// ---- Runs from the logo, opened either way ---------------------------------

struct Script {
  int press_frame = -1;  // Z is held on this frame
  int key = SDLK_z;
  std::vector<uint64_t> pictures;
};

void RunInput(int frame, RawInput* in, void* user) {
  const Script* r = static_cast<const Script*>(user);
  if (frame == r->press_frame) in->key[r->key] = 1;
}

void RunAfter(int, void* user) {
  static_cast<Script*>(user)->pictures.push_back(PictureDigest());
}

// Every frame's picture of `frames` frames from the start.
std::vector<uint64_t> Pictures(bool as_the_game, int frames, int press_frame) {
  // The title draws random sparkles: both runs start from one state.
  static const uint32_t kRandStart = funcRandGetState();
  funcRandSetState(kRandStart);
  EXPECT_EQ(as_the_game ? HeadlessOpenAsTheGame(1, 32) : HeadlessOpen(1, 32), 0);
  Script r;
  r.press_frame = press_frame;
  HeadlessRun run = {-1, frames, RunInput, RunAfter, &r};
  RunHeadless(run);
  EXPECT_FALSE(LoadingPending());
  HeadlessClose(0);
  return r.pictures;
}

// A digest of a slot's picture: size, format, colour key and every pixel word.
uint64_t SlotDigest(int slot) {
  const SDL_Surface* s = SlotSurface(slot);
  if (!s) return 0;
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(static_cast<uint64_t>(s->w) << 32 | static_cast<uint32_t>(s->h));
  mix(s->format->Rmask ^ (static_cast<uint64_t>(s->format->Amask) << 32));
  mix((s->flags & SDL_SRCCOLORKEY) ? s->format->colorkey : 0xdeadbeefu);
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                        static_cast<long>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) mix(row[x]);
  }
  return h;
}

// What the loading leaves behind.
struct Loaded {
  uint64_t sheets[3];
  bool music[3];
  bool effects[9];
  int sound, bgm_volume, se_volume;
};

Loaded WhatIsLoaded() {
  Loaded l = {};
  l.sheets[0] = SlotDigest(SLOT_SHEET_MAIN);
  l.sheets[1] = SlotDigest(SLOT_SHEET_BG);
  l.sheets[2] = SlotDigest(SLOT_WORK);
  for (int i = 0; i < 3; ++i) l.music[i] = music[i] != nullptr;
  for (int i = 0; i < 9; ++i) l.effects[i] = chunk[i] != nullptr;
  l.sound = sound_use;
  l.bgm_volume = play_bgmvol;
  l.se_volume = play_sevol;
  return l;
}

void ExpectSame(const Loaded& a, const Loaded& b) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.sheets[i], b.sheets[i]) << "slot " << i + 1;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.music[i], b.music[i]) << "music " << i;
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a.effects[i], b.effects[i]) << "effect " << i;
  EXPECT_EQ(a.sound, b.sound);
  EXPECT_EQ(a.bgm_volume, b.bgm_volume);
  EXPECT_EQ(a.se_volume, b.se_volume);
}

class StartLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!box.has_assets) GTEST_SKIP() << "generated assets missing";
    g_QuitRequest = 0;
  }
  void TearDown() override { g_QuitRequest = 0; }
  // Everything loaded at once, as headless tools load it.
  Loaded AllAtOnce() {
    EXPECT_EQ(HeadlessOpen(1, 32), 0);
    Loaded l = WhatIsLoaded();
    HeadlessClose(0);
    return l;
  }
  Sandbox box{true, Sandbox::ASSET_DIRS};
};

// Before the first frame only the main sheet is in its slot, and only the
// rows of the logo's first sprites; nothing else is loaded and the sound
// device is still closed.
TEST_F(StartLoadingTest, TheFirstFrameWaitsForNothingButTheLogo) {
  ASSERT_EQ(HeadlessOpenAsTheGame(1, 32), 0);
  EXPECT_TRUE(LoadingPending());
  EXPECT_NE(SlotSurface(SLOT_SHEET_MAIN), nullptr);
  EXPECT_EQ(SlotSurface(SLOT_SHEET_BG), nullptr);
  EXPECT_EQ(SlotSurface(SLOT_WORK), nullptr);
  EXPECT_EQ(music[BGM_TITLE], nullptr);
  EXPECT_EQ(chunk[SE_SELECT], nullptr);
  EXPECT_EQ(sound_use, 0);
  HeadlessClose(0);
}

// The logo's frames from the first through the start of the second picture,
// a skip to the title on the first frame and one in the middle of the
// loading: each frame's picture is the one of loading everything at once.
TEST_F(StartLoadingTest, EveryFrameShowsWhatLoadingAtOnceShows) {
  struct Case {
    const char* name;
    int frames, press_frame;
  };
  const Case kCases[] = {{"logo into its second picture", 140, -1},
                         {"title from the first frame", 30, 0},
                         {"title while the sheets load", 30, 6}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint64_t> at_once = Pictures(false, c.frames, c.press_frame);
    const std::vector<uint64_t> as_the_game = Pictures(true, c.frames, c.press_frame);
    ASSERT_EQ(as_the_game.size(), static_cast<size_t>(c.frames));
    ASSERT_EQ(at_once.size(), as_the_game.size());
    for (size_t i = 0; i < at_once.size(); ++i)
      EXPECT_EQ(as_the_game[i], at_once[i]) << "frame " << i;
  }
}

// A title entered on the first frame, and the logo left to its own steps:
// either way the sheets, the work surface, the sounds and the volume are what
// loading everything at once gives.
TEST_F(StartLoadingTest, WhatNeedsItFindsEverythingLoaded) {
  const Loaded want = AllAtOnce();
  ASSERT_NE(want.sheets[0], 0u);
  ASSERT_NE(want.sheets[1], 0u);
  ASSERT_EQ(want.sound, 1);

  ASSERT_EQ(HeadlessOpenAsTheGame(1, 32), 0);
  Script r;
  r.press_frame = 0;
  HeadlessRun run = {-1, 2, RunInput, nullptr, &r};
  RunHeadless(run);
  EXPECT_EQ(g_scene, SCENE_TITLE);
  EXPECT_FALSE(LoadingPending());
  ExpectSame(WhatIsLoaded(), want);
  HeadlessClose(0);

  // Left alone, the logo's frames load the rest, one step each, long before
  // its second picture.
  ASSERT_EQ(HeadlessOpenAsTheGame(1, 32), 0);
  HeadlessRun logo = {-1, 1, nullptr, nullptr, nullptr};
  int frames = 0;
  while (LoadingPending() && frames < 120) frames += RunHeadless(logo);
  EXPECT_LT(frames, 120);
  EXPECT_EQ(g_scene, SCENE_LOGO);
  ExpectSame(WhatIsLoaded(), want);
  HeadlessClose(0);
}

// A volume key on the logo finds the start-up volume in effect already: the
// step it makes stays, and so does its overlay.
TEST_F(StartLoadingTest, AVolumeKeyDuringTheLoadingKeepsItsStep) {
  ASSERT_EQ(HeadlessOpenAsTheGame(1, 32), 0);
  const int before = VolumeInEffect();
  Script r;
  r.press_frame = 1;
  r.key = SDLK_F2;
  HeadlessRun run = {-1, 3, RunInput, nullptr, &r};
  RunHeadless(run);
  EXPECT_FALSE(LoadingPending());
  EXPECT_EQ(gameflag[SAVE_VOLUME], before + VOLUME_STEP);
  EXPECT_EQ(play_sevol, before + VOLUME_STEP);
  EXPECT_EQ(play_bgmvol, before + VOLUME_STEP);
  EXPECT_GT(g_VolumeShow, 0);
  HeadlessClose(0);
}

// A quit asked for during the start ends the game at its first frame and
// loads nothing more.
TEST_F(StartLoadingTest, AQuitDuringTheStartLoadsNothingMore) {
  ASSERT_EQ(HeadlessOpenAsTheGame(1, 32), 0);
  g_QuitRequest = 1;
  HeadlessRun run = {-1, 10, nullptr, nullptr, nullptr};
  EXPECT_LE(RunHeadless(run), 2);
  EXPECT_FALSE(LoadingPending());
  EXPECT_EQ(SlotSurface(SLOT_SHEET_BG), nullptr);
  EXPECT_EQ(music[BGM_TITLE], nullptr);
  EXPECT_EQ(sound_use, 0);
  HeadlessClose(0);
}

// ---- Sheets in bands ---------------------------------------------------------

void PutLE(std::string* s, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 24-bit picture of w x h with an info header of `info` bytes, stored
// top-down or bottom-up; its pixels a pattern with some pure green.
std::string Bmp24(int w, int h, bool top_down, int info = 40) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::string s = "BM";
  PutLE(&s, static_cast<uint32_t>(14 + info + row * h), 4);
  PutLE(&s, 0, 4);
  PutLE(&s, static_cast<uint32_t>(14 + info), 4);
  PutLE(&s, static_cast<uint32_t>(info), 4);
  PutLE(&s, static_cast<uint32_t>(w), 4);
  PutLE(&s, static_cast<uint32_t>(top_down ? -h : h), 4);
  PutLE(&s, 1, 2);
  PutLE(&s, 24, 2);
  PutLE(&s, 0, 4);
  PutLE(&s, static_cast<uint32_t>(row * h), 4);
  while (s.size() < static_cast<size_t>(14 + info)) s.push_back('\0');
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool green = (x + y) % 7 == 0;
      s.push_back(static_cast<char>(green ? 0 : (x * 37 + y) & 255));  // blue
      s.push_back(static_cast<char>(green ? 255 : (y * 11) & 255));    // green
      s.push_back(static_cast<char>(green ? 0 : (x ^ y) & 255));       // red
    }
    s.append(static_cast<size_t>(row - w * 3), '\x5a');
  }
  return s;
}

// The picture as SDL's own reader and conversion put it in a slot (the path
// every stream takes), keyed as LoadBitmap keys it.
uint64_t SdlDigest(const std::string& path, int slot) {
  if (LoadBitmapRW(SDL_RWFromFile(path.c_str(), "rb"), slot, 1) != 0) return 0;
  const uint64_t d = SlotDigest(slot);
  ReleaseBitmap(slot);
  return d;
}

class BitmapBandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_NE(SDL_SetVideoMode(640, 360, 32, 0), nullptr);
  }
  void TearDown() override {
    for (int i = 0; i < BITMAP_NUM; ++i) ReleaseBitmap(i);
    SDL_Quit();
  }
  Sandbox box{true, Sandbox::NO_ASSETS};
};

// Shapes with and without row padding, stored either way, with the larger
// info headers too, and 2048 pixels wide as the game's sheets: loaded in
// bands, out of order or at once, the slot holds SDL's picture.
TEST_F(BitmapBandsTest, BandsGiveSdlsPicture) {
  struct Shape {
    int w, h;
    bool top_down;
    int info;
  };
  const Shape kShapes[] = {{1, 1, false, 40},  {3, 5, false, 40},     {5, 3, true, 40},
                           {7, 130, true, 40}, {2048, 70, false, 40}, {13, 9, false, 124},
                           {6, 4, true, 108}};
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(std::to_string(sh.w) + "x" + std::to_string(sh.h) +
                 (sh.top_down ? " top-down" : "") + " info " + std::to_string(sh.info));
    PutFile("p.bmp", Bmp24(sh.w, sh.h, sh.top_down, sh.info));
    const uint64_t want = SdlDigest("p.bmp", 5);
    ASSERT_NE(want, 0u);
    ASSERT_EQ(LoadBitmap("p.bmp", 5, 1), 0);
    EXPECT_EQ(SlotDigest(5), want) << "at once";
    // The middle rows first, then bands of three.
    BitmapLoad l;
    ASSERT_EQ(BeginLoadBitmap(&l, "p.bmp", 5, 1), 1);
    EXPECT_EQ(SlotSurface(5), nullptr);
    int rc = LoadBitmapRows(&l, sh.h / 3, sh.h / 3 + (sh.h + 1) / 2);
    while (rc == 1) rc = LoadBitmapBand(&l, 3);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(SlotDigest(5), want) << "in bands";
  }
}

// The game's own sheets, in the bands the start loads them in.
TEST_F(BitmapBandsTest, TheGamesSheetsAsSdlReadsThem) {
  for (const char* rel : {"image/cg/boot01_0.bmp", "image/cg/boot01_1.bmp"}) {
    SCOPED_TRACE(rel);
    const std::string path = AssetPath(rel);
    if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "generated assets missing";
    const uint64_t want = SdlDigest(path, SLOT_SHEET_BG);
    BitmapLoad l;
    ASSERT_EQ(BeginLoadBitmap(&l, path.c_str(), SLOT_SHEET_BG, 1), 1);
    int rc;
    while ((rc = LoadBitmapBand(&l, 64)) == 1) {
    }
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(SlotDigest(SLOT_SHEET_BG), want);
  }
}

// A file cut short or replaced while its rows load: the load is given up, the
// slot shown early is emptied, and a new load of the same slot works.
TEST_F(BitmapBandsTest, AFileCutShortWhileLoadingEmptiesTheSlot) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown early" : "not shown");
    PutFile("p.bmp", Bmp24(16, 200, false));
    BitmapLoad l;
    ASSERT_EQ(BeginLoadBitmap(&l, "p.bmp", 5, 1), 1);
    ASSERT_EQ(LoadBitmapBand(&l, 10), 1);
    if (shown) ShowLoadingBitmap(&l);
    EXPECT_EQ(SlotSurface(5) != nullptr, shown);
    ASSERT_EQ(truncate("p.bmp", 54 + 64 * 20), 0);
    int rc;
    while ((rc = LoadBitmapBand(&l, 10)) == 1) {
    }
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(SlotSurface(5), nullptr);
    EXPECT_EQ(l.s, nullptr);
    PutFile("p.bmp", Bmp24(16, 200, false));
    EXPECT_EQ(LoadBitmap("p.bmp", 5, 1), 0);
  }
}

}  // namespace
