// Missing and damaged pictures and sounds, no audio device and no joystick:
// the game comes up with what it could load, walks through every scene,
// leaves by EXIT and saves its settings.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "frame/loading.h"
#include "frame/scene.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"
#include "support/badinput_support.h"

namespace {

const char kSheet0[] = "image/cg/boot01_0.bmp";
const char kSheet1[] = "image/cg/boot01_1.bmp";
const char kColor[] = "image/color.bmp";

void PutLE(std::string* s, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s->push_back((char)((v >> (8 * i)) & 0xFF));
}

// A BMP header of 24-bit pixels claiming w x h, followed by only 64 bytes of
// pixels.
std::string ClaimBmp(int32_t w, int32_t h) {
  std::string s = "BM";
  PutLE(&s, 54 + 64, 4);
  PutLE(&s, 0, 4);
  PutLE(&s, 54, 4);
  PutLE(&s, 40, 4);
  PutLE(&s, (uint32_t)w, 4);
  PutLE(&s, (uint32_t)h, 4);
  PutLE(&s, 1, 2);
  PutLE(&s, 24, 2);
  for (int i = 0; i < 6; ++i) PutLE(&s, 0, 4);
  s.append(64, '\x40');
  return s;
}

// A whole 4 x 4 picture of 24-bit pixels: loads fine, has no palette.
std::string TrueColourBmp() {
  std::string s = "BM";
  PutLE(&s, 54 + 48, 4);
  PutLE(&s, 0, 4);
  PutLE(&s, 54, 4);
  PutLE(&s, 40, 4);
  PutLE(&s, 4, 4);
  PutLE(&s, 4, 4);
  PutLE(&s, 1, 2);
  PutLE(&s, 24, 2);
  PutLE(&s, 0, 4);
  PutLE(&s, 48, 4);
  for (int i = 0; i < 4; ++i) PutLE(&s, 2835, 4);
  s.append(48, '\x7f');
  return s;
}

std::string Head(const char* rel, size_t n) {
  return ReadWholeFile(AssetPath(rel)).substr(0, n);
}

enum Palette { PAL_ANY, PAL_KEPT, PAL_FROM_FILE };
enum { SOUND_ANY = -1 };

struct AssetCase {
  const char* name;
  void (*spoil)();
  int bpp;
  bool sheet0, sheet1;  // which sprite sheets must be in their slots
  int sound_on;         // expected sound_use once loaded, or SOUND_ANY
  unsigned no_music;    // bits of the music slots that must stay empty
  Palette palette;
  const char* audio_driver;  // null keeps the test's driver
};

void PrintTo(const AssetCase& c, std::ostream* os) {
  *os << c.name;
}

const AssetCase kCases[] = {
    {"intact_no_joystick", [] {}, 32, true, true, 1, 0, PAL_ANY, nullptr},
    {"sheet_missing", [] { RemovePath(kSheet0); }, 32, false, true, 1, 0, PAL_ANY, nullptr},
    {"background_sheet_missing", [] { RemovePath(kSheet1); }, 32, true, false, 1, 0, PAL_ANY,
     nullptr},
    {"sheet_zero_bytes", [] { PutFile(kSheet0, ""); }, 32, false, true, 1, 0, PAL_ANY, nullptr},
    {"sheet_truncated_header", [] { PutFile(kSheet0, Head(kSheet0, 30)); }, 32, false, true, 1, 0,
     PAL_ANY, nullptr},
    {"sheet_truncated_pixels", [] { PutFile(kSheet1, Head(kSheet1, 5000)); }, 32, true, false, 1, 0,
     PAL_ANY, nullptr},
    {"sheet_garbage", [] { PutFile(kSheet0, BadJunk(3000, 9)); }, 32, false, true, 1, 0, PAL_ANY,
     nullptr},
    {"sheet_garbage_after_magic", [] { PutFile(kSheet0, "BM" + BadJunk(3000, 10)); }, 32, false,
     true, 1, 0, PAL_ANY, nullptr},
    {"sheet_claims_int_max_square", [] { PutFile(kSheet0, ClaimBmp(0x7fffffff, 0x7fffffff)); }, 32,
     false, true, 1, 0, PAL_ANY, nullptr},
    {"sheet_claims_huge_square", [] { PutFile(kSheet0, ClaimBmp(100000000, 100000000)); }, 32,
     false, true, 1, 0, PAL_ANY, nullptr},
    {"sheet_claims_huge_width", [] { PutFile(kSheet0, ClaimBmp(0x40000000, 1)); }, 32, false, true,
     1, 0, PAL_ANY, nullptr},
    {"sheet_claims_negative_width", [] { PutFile(kSheet0, ClaimBmp(-5, 10)); }, 32, false, true, 1,
     0, PAL_ANY, nullptr},
    {"sheet_is_a_directory", [] { PutDir(kSheet0); }, 32, false, true, 1, 0, PAL_ANY, nullptr},
    {"no_image_directory", [] { RemovePath("image"); }, 32, false, false, 1, 0, PAL_ANY, nullptr},
    {"colour_file_loaded_8bit", [] {}, 8, true, true, 1, 0, PAL_FROM_FILE, nullptr},
    {"colour_file_missing_8bit", [] { RemovePath(kColor); }, 8, true, true, 1, 0, PAL_KEPT,
     nullptr},
    {"colour_file_not_palettized_8bit", [] { PutFile(kColor, TrueColourBmp()); }, 8, true, true, 1,
     0, PAL_KEPT, nullptr},
    {"colour_file_garbage_8bit", [] { PutFile(kColor, "BM" + BadJunk(500, 11)); }, 8, true, true, 1,
     0, PAL_KEPT, nullptr},
    {"effect_missing", [] { RemovePath("sound/se/hit.wav"); }, 32, true, true, 0, 0, PAL_ANY,
     nullptr},
    {"effect_zero_bytes", [] { PutFile("sound/se/attack.wav", ""); }, 32, true, true, 0, 0, PAL_ANY,
     nullptr},
    {"effect_garbage", [] { PutFile("sound/se/select.wav", "RIFF" + BadJunk(2000, 12)); }, 32, true,
     true, 0, 0, PAL_ANY, nullptr},
    {"effect_is_a_directory", [] { PutDir("sound/se/damage.wav"); }, 32, true, true, 0, 0, PAL_ANY,
     nullptr},
    {"music_missing", [] { RemovePath("sound/bgm/01.ogg"); }, 32, true, true, 1, 1u << 0, PAL_ANY,
     nullptr},
    {"music_zero_bytes", [] { PutFile("sound/bgm/02.ogg", ""); }, 32, true, true, 1, 1u << 1,
     PAL_ANY, nullptr},
    {"music_garbage", [] { PutFile("sound/bgm/03.ogg", "OggS" + BadJunk(4000, 13)); }, 32, true,
     true, 1, 1u << 2, PAL_ANY, nullptr},
    {"music_truncated", [] { PutFile("sound/bgm/01.ogg", Head("sound/bgm/01.ogg", 3000)); }, 32,
     true, true, 1, 0, PAL_ANY, nullptr},
    {"no_sound_directory", [] { RemovePath("sound"); }, 32, true, true, 0, 7u, PAL_ANY, nullptr},
    {"no_audio_device", [] {}, 32, true, true, 0, 7u, PAL_ANY, "none-such"},
};

// The 256 colours of an 8-bit window.
std::string PaletteOf(SDL_Surface* s) {
  if (!s || !s->format->palette) return "";
  const SDL_Palette* p = s->format->palette;
  return std::string((const char*)p->colors, sizeof(SDL_Color) * (size_t)p->ncolors);
}

// The palette an 8-bit window has when nothing sets one.
const std::string& FreshPalette() {
  static std::string fresh;
  static bool done = false;
  if (!done) {
    done = true;
    Sandbox d(true, Sandbox::ASSET_FILES);
    RemovePath(kColor);
    if (HeadlessOpen(1, 8) == 0) {
      fresh = PaletteOf(g_screen);
      HeadlessClose(0);
    }
  }
  return fresh;
}

// The palette of the generated colour picture.
std::string FilePalette() {
  SDL_Surface* pic = SDL_LoadBMP(AssetPath(kColor).c_str());
  std::string p = PaletteOf(pic);
  if (pic) SDL_FreeSurface(pic);
  return p.substr(0, sizeof(SDL_Color) * 256);
}

// Each case loads everything at once, as headless tools do, and as the game
// starts: the logo's first frame first, the rest a step a frame.
class BadInputAssets : public ::testing::TestWithParam<std::tuple<AssetCase, bool>> {
 protected:
  void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_P(BadInputAssets, GameRunsThroughEverySceneAndSaves) {
  const AssetCase& c = std::get<0>(GetParam());
  const bool as_the_game = std::get<1>(GetParam());
  std::string fresh = c.palette == PAL_KEPT ? FreshPalette() : "";
  Sandbox d(true, Sandbox::ASSET_FILES);
  if (!d.has_assets) GTEST_SKIP() << "generated assets missing";
#if defined(__SANITIZE_ADDRESS__)
  // SDL asks malloc for the claimed size; the sanitizer's allocator aborts on
  // such a request where the real one returns null.
  if (std::string(c.name) == "sheet_claims_huge_square")
    GTEST_SKIP() << "SDL's request aborts the sanitizer";
#endif
  c.spoil();
  if (c.audio_driver) setenv("SDL_AUDIODRIVER", c.audio_driver, 1);

  ::testing::internal::CaptureStderr();
  const int opened = as_the_game ? HeadlessOpenAsTheGame(1, c.bpp) : HeadlessOpen(1, c.bpp);
  int logo_frames = 0;
  HeadlessRun logo = {-1, 1, nullptr, nullptr, nullptr};
  while (opened == 0 && LoadingPending() && logo_frames < 200) logo_frames += RunHeadless(logo);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(opened, 0);
  EXPECT_FALSE(LoadingPending()) << "still loading after " << logo_frames << " frames";
  EXPECT_EQ(SlotSurface(SLOT_SHEET_MAIN) != nullptr, c.sheet0);
  EXPECT_EQ(SlotSurface(SLOT_SHEET_BG) != nullptr, c.sheet1);
  // A sheet that did not load is named in one line, with where the game looked.
  const size_t sheet_line = err.find("tessaroon: could not load the sprite sheet");
  if (c.sheet0 && c.sheet1) {
    EXPECT_EQ(sheet_line, std::string::npos) << err;
  } else {
    ASSERT_NE(sheet_line, std::string::npos) << err;
    const std::string line = err.substr(sheet_line, err.find('\n', sheet_line) - sheet_line);
    EXPECT_EQ(err.find("sprite sheet", sheet_line + line.size()), std::string::npos) << err;
    EXPECT_EQ(line.find(kSheet0) != std::string::npos, !c.sheet0) << line;
    EXPECT_EQ(line.find(kSheet1) != std::string::npos, !c.sheet1) << line;
    EXPECT_NE(line.find(std::filesystem::current_path().string()), std::string::npos) << line;
  }
  EXPECT_NE(SlotSurface(SLOT_WORK), nullptr);
  EXPECT_EQ(joys, nullptr);
  if (c.sound_on != SOUND_ANY) {
    EXPECT_EQ(sound_use, c.sound_on);
  }
  for (int m = 0; m < 3; ++m) {
    if (c.no_music & (1u << m)) {
      EXPECT_EQ(music[m], nullptr) << "music slot " << m;
    }
  }
  if (c.palette != PAL_ANY && g_screen->format->BitsPerPixel == 8) {
    std::string now = PaletteOf(g_screen).substr(0, sizeof(SDL_Color) * 256);
    if (c.palette == PAL_FROM_FILE) {
      EXPECT_EQ(now, FilePalette());
    } else {
      EXPECT_FALSE(fresh.empty());
      EXPECT_EQ(now, fresh.substr(0, now.size())) << "the display palette changed";
    }
  }

  BadWalk w = BadRunWalk(500, 1);
  EXPECT_EQ(w.sound_faults, 0) << "sound played while switched off";
  if (c.sound_on == 0) {
    EXPECT_EQ(sound_use, 0) << "sound came back on";
  }
  HeadlessClose(1);

  EXPECT_TRUE(w.ended) << "the walk did not leave by EXIT (" << w.frames << " frames)";
  for (int s : {SCENE_LOGO, SCENE_TITLE, SCENE_OPTION, SCENE_CREDITS, SCENE_ACT, SCENE_ENDING}) {
    EXPECT_TRUE(w.scenes & (1u << s)) << "scene " << s << " never reached";
  }
  std::string out = ReadWholeFile("save/config");
  ASSERT_EQ(out.size(), (size_t)GAMEFLAG_FILE_SIZE);
  EXPECT_GT(BadSlot(out, SAVE_PLAYER_SHOT), 0) << "the game's statistics were not saved";
  EXPECT_EQ(BadSlot(out, SAVE_FIXED121), 50);
  EXPECT_EQ(BadSlot(out, SAVE_DIFFICULTY), 1);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<AssetCase, bool>>& i) {
  return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "_as_the_game" : "");
}
INSTANTIATE_TEST_SUITE_P(Damaged, BadInputAssets,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         CaseName);

}  // namespace

namespace {

// Tiny BMP files whose headers claim pictures far larger than they hold: the
// loader must refuse them from the header, without ever reserving the memory
// the claim would need. Run in a child so a failure cannot take the test down.
TEST(BadInputHugeClaim, ClaimsBeyondTheFileFailWithoutGiantSurfaces) {
  struct Claim {
    int w, h;
  };
  static const Claim kClaims[] = {
      {1, 1 << 29}, {1, 1 << 28}, {1 << 20, 1 << 20}, {1 << 30, 1}, {8, 100000}};
  for (const Claim& c : kClaims) {
    Sandbox d(true, Sandbox::ASSET_FILES);
    PutFile("tall.bmp", ClaimBmp(c.w, c.h));
    pid_t pid = fork();
    if (pid == 0) {
      if (SDL_Init(SDL_INIT_VIDEO) != 0 || !SDL_SetVideoMode(640, 360, 32, 0)) _exit(2);
      int r = LoadBitmap("tall.bmp", 10, 1);
      _exit(r == -1 && !LoadBmpChecked("tall.bmp") ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    struct rusage use = {};
    ASSERT_EQ(wait4(pid, &status, 0, &use), pid);
    ASSERT_TRUE(WIFEXITED(status)) << c.w << " x " << c.h;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.w << " x " << c.h << ": the picture was not refused";
    EXPECT_LT(use.ru_maxrss, 512L * 1024) << c.w << " x " << c.h << ": peak memory "
                                          << use.ru_maxrss / 1024 << " MiB for a tiny file";
  }
}

}  // namespace
