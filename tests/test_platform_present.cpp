// Showing the frame: the whole-factor enlargement for the doubled window and
// the full screen, held to SDL_gfx's zoom and to the plain rule (each picture
// pixel a factor x factor block, centred, black around), at every depth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frame/scene.h"
#include "headless/reference/rotozoom.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "platform/present.h"
#include "support/platform_video.h"
#include "support/support.h"

namespace {

// The window's pixels, row by row without the padding of the pitch.
std::vector<Uint8> Pixels(SDL_Surface* s) {
  const size_t row = static_cast<size_t>(s->w) * s->format->BytesPerPixel;
  std::vector<Uint8> out(row * s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    memcpy(&out[row * y], static_cast<Uint8*>(s->pixels) + y * s->pitch, row);
  SDL_UnlockSurface(s);
  return out;
}

void SetPixels(SDL_Surface* s, const std::vector<Uint8>& px) {
  const size_t row = static_cast<size_t>(s->w) * s->format->BytesPerPixel;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, &px[row * y], row);
  SDL_UnlockSurface(s);
}

// What the window must show: picture pixel ((X - x0) / k, (Y - y0) / k)
// inside the enlarged picture, black everywhere else.
std::vector<Uint8> Expected(SDL_Surface* s, const std::vector<Uint8>& before, int k, int x0,
                            int y0) {
  const int bpp = s->format->BytesPerPixel;
  const size_t row = static_cast<size_t>(s->w) * bpp;
  const Uint32 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
  std::vector<Uint8> out(before.size());
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint8* to = &out[row * y + static_cast<size_t>(x) * bpp];
      const int px = x - x0, py = y - y0;
      if (px >= 0 && py >= 0 && px < 640 * k && py < 360 * k)
        memcpy(to, &before[row * (py / k) + static_cast<size_t>(px / k) * bpp], bpp);
      else
        memcpy(to, &black, bpp);  // little-endian: the low bytes of the pixel value
    }
  return out;
}

// The first pixel whose colour bits differ, or "" when none does. The unused
// byte of a 32-bit pixel is never shown; SDL's copies do not keep it.
std::string FirstDifference(SDL_Surface* s, const std::vector<Uint8>& a,
                            const std::vector<Uint8>& b, bool colour_only) {
  const int bpp = s->format->BytesPerPixel;
  Uint32 mask = 0xffffffffu;
  if (colour_only && bpp == 4) mask = s->format->Rmask | s->format->Gmask | s->format->Bmask;
  for (size_t p = 0; p < a.size() / bpp; ++p) {
    Uint32 va = 0, vb = 0;
    memcpy(&va, &a[p * bpp], bpp);
    memcpy(&vb, &b[p * bpp], bpp);
    if ((va & mask) != (vb & mask))
      return "first at (" + std::to_string(p % s->w) + ", " + std::to_string(p / s->w) + ")";
  }
  return "";
}

// Enlarges the window's picture and checks it against the rule, byte for
// byte; doubled, it must also show what SDL_gfx's zoom shows (which is exact
// at twice the size, not at three times).
void ExpectEnlargement(SDL_Surface* win, int k, int x0, int y0) {
  const std::vector<Uint8> before = Pixels(win);
  const std::vector<Uint8> want = Expected(win, before, k, x0, y0);
  if (k == 2) {
    BltGSrefaceRotozoom(k);
    EXPECT_EQ(FirstDifference(win, Pixels(win), want, true), "") << "SDL_gfx's zoom";
    SetPixels(win, before);
  }
  BltGSreface(k);
  EXPECT_EQ(FirstDifference(win, Pixels(win), want, false), "");
}

class PresentTest : public VideoTest {};

struct WindowCase {
  int w, h, bpp;
  int k, x0, y0;  // the factor and where the enlarged picture's corner lies
};

// Every pixel of the window random, outside the picture too: whatever lies
// there (sprites drawn past the picture's edge) must end up black.
TEST_F(PresentTest, EnlargesEveryPixelIntoTheMiddleOfTheWindow) {
  const WindowCase cases[] = {
      {640, 360, 32, 1, 0, 0},    {1280, 720, 32, 2, 0, 0},     {1280, 720, 16, 2, 0, 0},
      {1280, 720, 8, 2, 0, 0},    {1600, 900, 32, 2, 160, 90},  {1920, 1080, 16, 3, 0, 0},
      {1366, 768, 8, 2, 43, 24},  {1024, 768, 32, 1, 192, 204}, {1024, 768, 8, 1, 192, 204},
      {2560, 1600, 32, 4, 0, 80}, {1920, 1200, 8, 3, 0, 60},    {1600, 900, 24, 2, 160, 90},
  };
  std::mt19937 rng(16);
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bpp));
    SDL_Surface* win = SetTestVideoMode(c.w, c.h, c.bpp);
    ASSERT_NE(win, nullptr);
    if (win->format->BitsPerPixel != c.bpp) {
      ADD_FAILURE() << "got " << int(win->format->BitsPerPixel) << " bits";
      continue;
    }
    EXPECT_EQ(PresentFactor(c.w, c.h), c.k);
    std::vector<Uint8> noise = Pixels(win);
    for (Uint8& b : noise) b = static_cast<Uint8>(rng());
    SetPixels(win, noise);
    ExpectEnlargement(win, c.k, c.x0, c.y0);
  }
}

// A factor larger than the window allows is cut to the one that fits, and a
// window smaller than the picture is left alone.
TEST_F(PresentTest, NeverWritesPastTheWindow) {
  SDL_Surface* win = SetTestVideoMode(1600, 900, 32);
  ASSERT_NE(win, nullptr);
  PutRGB(win, 639, 359, 0, 0, 255);
  BltGSreface(3);
  int r, g, b;
  ReadRGB(win, 160 + 1279, 90 + 719, &r, &g, &b);
  EXPECT_EQ(b, 255);

  win = SetTestVideoMode(600, 300, 32);
  ASSERT_NE(win, nullptr);
  PutRGB(win, 599, 299, 255, 255, 255);
  const std::vector<Uint8> before = Pixels(win);
  BltGSreface(2);
  PresentFrame(0);
  EXPECT_TRUE(Pixels(win) == before);
}

// Real frames of a game, drawn by the game at every depth it runs in, doubled.
TEST(PresentGame, DoublesPlayFramesAsTheGenericZoomDoes) {
  for (int bpp : {32, 16, 8}) {
    SCOPED_TRACE(std::to_string(bpp) + " bits");
    Sandbox box;
    if (!box.has_assets) GTEST_SKIP() << "the generated pictures are missing";
    ASSERT_EQ(HeadlessOpen(2, bpp), 0);
    ASSERT_EQ(g_screen->format->BitsPerPixel, bpp);
    HeadlessRun run{SCENE_ACT, 400,
                    [](int frame, RawInput* in, void*) {
                      in->key[SDLK_z] = 1;
                      in->key[frame / 60 % 2 ? SDLK_UP : SDLK_DOWN] = 1;
                    },
                    nullptr, nullptr};
    RunHeadless(run);
    ASSERT_EQ(g_scene, SCENE_ACT);
    BeginBandedDraw();
    g_SceneHooks[SCENE_ACT].draw();
    EndBandedDraw();
    ExpectEnlargement(g_screen, 2, 0, 0);
    HeadlessClose(0);
  }
}

// sdl12-compat smooths whatever it scales unless told otherwise; the
// player's own setting wins.
TEST(PresentHintsTest, AskForNearestPixelsUnlessThePlayerChose) {
  const char* kName = "SDL12COMPAT_SCALE_METHOD";
  const char* cases[][2] = {{nullptr, "nearest"}, {"linear", "linear"}};
  for (const auto& c : cases) {
    if (c[0])
      setenv(kName, c[0], 1);
    else
      unsetenv(kName);
    PresentHints();
    ASSERT_NE(getenv(kName), nullptr);
    EXPECT_STREQ(getenv(kName), c[1]);
  }
  unsetenv(kName);
}

// The present path for each kind of machine: a player's own SDL variables
// decide alone; Wayland and a real graphics card keep OpenGL; a software
// rasteriser (or no card at all) writes pixels straight into the window.
TEST(PresentPathTest, ChosenForTheMachine) {
  struct Case {
    PresentMachine m;
    PresentPath want;
  } cases[] = {
      {{1, 0, 0, 0}, PRESENT_AS_ASKED},    {{1, 1, 1, 1}, PRESENT_AS_ASKED},
      {{0, 1, 0, 0}, PRESENT_GL},          {{0, 1, 0, 1}, PRESENT_GL},
      {{0, 0, 1, 0}, PRESENT_GL},          {{0, 0, 1, 1}, PRESENT_FRAMEBUFFER},
      {{0, 0, 0, 0}, PRESENT_FRAMEBUFFER}, {{0, 0, 0, 1}, PRESENT_FRAMEBUFFER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player " << c.m.player_set << " wayland " << c.m.wayland
                                    << " gpu " << c.m.gpu << " software " << c.m.software_gl);
    EXPECT_EQ(ChoosePresentPath(c.m), c.want);
  }
}

// What the environment says, read into the choice; the hints set only for
// the framebuffer path and never over the player's own values.
TEST(PresentPathTest, HintsFollowTheEnvironment) {
  const char* kVars[] = {"SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "SDL_VIDEODRIVER",
                         "WAYLAND_DISPLAY",   "LIBGL_ALWAYS_SOFTWARE",        "GALLIUM_DRIVER"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* v : kVars)
    if (getenv(v)) saved.emplace_back(v, getenv(v));
  auto clear = [&] {
    for (const char* v : kVars) unsetenv(v);
  };
  clear();
  setenv("SDL_VIDEODRIVER", "wayland", 1);
  EXPECT_EQ(ThisMachine().wayland, 1);
  EXPECT_EQ(PresentHints(), PRESENT_GL);
  EXPECT_EQ(getenv("SDL_RENDER_DRIVER"), nullptr);
  clear();
  setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  EXPECT_EQ(ThisMachine().wayland, 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  EXPECT_EQ(ThisMachine().wayland, 0);
  clear();
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  EXPECT_EQ(ThisMachine().software_gl, 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "0", 1);
  EXPECT_EQ(ThisMachine().software_gl, 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  EXPECT_EQ(ThisMachine().software_gl, 1);
  clear();
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  EXPECT_EQ(ThisMachine().player_set, 1);
  EXPECT_EQ(PresentHints(), PRESENT_AS_ASKED);
  EXPECT_STREQ(getenv("SDL_RENDER_DRIVER"), "opengl");
  EXPECT_EQ(getenv("SDL_FRAMEBUFFER_ACCELERATION"), nullptr);
  clear();
  setenv("GALLIUM_DRIVER", "softpipe", 1);  // a software rasteriser whatever the card
  EXPECT_EQ(PresentHints(), PRESENT_FRAMEBUFFER);
  EXPECT_STREQ(getenv("SDL_RENDER_DRIVER"), "software");
  EXPECT_STREQ(getenv("SDL_FRAMEBUFFER_ACCELERATION"), "0");
  clear();
  for (const auto& kv : saved) setenv(kv.first.c_str(), kv.second.c_str(), 1);
}

}  // namespace
