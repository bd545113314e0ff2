// The window as the player handles it, headless: which window a start opens
// from the options and the kept choice, the full-screen keys and resizing
// (applied after the frame, palette and clip rectangle kept), and which
// frames are handed to the window system (minimised, a still picture,
// uncovered).
#include <gtest/gtest.h>

#include <string>

#include "act/act.h"
#include "frame/init.h"
#include "frame/scene.h"
#include "frame/window.h"
#include "headless/runner.h"
#include "platform/drawlist.h"
#include "platform/function.h"
#include "platform/present.h"
#include "save/gameflag.h"
#include "support/support.h"

namespace {

SDL_Event Key(SDLKey sym, int mod) {
  SDL_Event ev = {};
  ev.type = SDL_KEYDOWN;
  ev.key.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  ev.key.keysym.sym = sym;
  ev.key.keysym.mod = static_cast<SDLMod>(mod);
  return ev;
}

SDL_Event Resize(int w, int h) {
  SDL_Event ev = {};
  ev.type = SDL_VIDEORESIZE;
  ev.resize.w = w;
  ev.resize.h = h;
  return ev;
}

SDL_Event Active(int gain, int state) {
  SDL_Event ev = {};
  ev.type = SDL_ACTIVEEVENT;
  ev.active.gain = static_cast<Uint8>(gain);
  ev.active.state = static_cast<Uint8>(state);
  return ev;
}

// The kept window: the player's last choice, the desktop 3840 x 2160.
TEST(StartWindow, OptionsThenTheKeptChoiceThenTheDefault) {
  struct Case {
    const char* what;
    int mode, w, h;                // slots 300..302
    int fullscreen, scale, given;  // the command line
    WindowChoice want;
  } cases[] = {
      {"a file without the slots", 0, 0, 0, 0, 1, 0, {0, 640, 360}},
      {"a kept window", 1, 1500, 900, 0, 1, 0, {0, 1500, 900}},
      {"kept full screen", 2, 1500, 900, 0, 1, 0, {1, 1500, 900}},
      {"kept full screen, no sound window", 2, 9, 9, 0, 1, 0, {1, 640, 360}},
      {"-r over a kept window", 1, 1500, 900, 0, 2, 1, {0, 1280, 720}},
      {"--scale 3 over kept full screen", 2, 1500, 900, 0, 3, 1, {0, 1920, 1080}},
      {"-f over a kept window", 1, 1500, 900, 1, 1, 1, {1, 640, 360}},
      {"a mode out of range", 7, 1500, 900, 0, 1, 0, {0, 640, 360}},
      {"a negative mode", -1, 1500, 900, 0, 1, 0, {0, 640, 360}},
      {"a window below the picture", 1, 639, 360, 0, 1, 0, {0, 640, 360}},
      {"a window larger than the desktop", 1, 3841, 2000, 0, 1, 0, {0, 640, 360}},
      {"a window past the largest scale", 1, 640 * 9, 360, 0, 1, 0, {0, 640, 360}},
      {"a damaged size", 1, INT32_MIN, -5, 0, 1, 0, {0, 640, 360}},
  };
  NoteDesktopSize(3840, 2160);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gameflag[SAVE_WINDOW_MODE] = c.mode;
    gameflag[SAVE_WINDOW_W] = c.w;
    gameflag[SAVE_WINDOW_H] = c.h;
    const WindowChoice got = StartWindowChoice(c.fullscreen, c.scale, c.given);
    EXPECT_EQ(got.fullscreen, c.want.fullscreen);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
  }
  // A desktop of unknown size bounds nothing but the largest scale.
  NoteDesktopSize(0, 0);
  gameflag[SAVE_WINDOW_MODE] = 1;
  gameflag[SAVE_WINDOW_W] = 5000;
  gameflag[SAVE_WINDOW_H] = 2800;
  EXPECT_EQ(StartWindowChoice(0, 1, 0).w, 5000);
  for (int s = SAVE_WINDOW_MODE; s <= SAVE_WINDOW_H; ++s) gameflag[s] = 0;
}

class WindowTest : public ::testing::Test {
 protected:
  void Open(int bpp) {
    ASSERT_TRUE(box.has_assets) << "the generated pictures are missing";
    ASSERT_EQ(HeadlessOpen(1, bpp), 0);
    NoteDesktopSize(1920, 1080);
  }
  void TearDown() override { HeadlessClose(0); }
  Sandbox box;
};

// F11 and Alt+Enter switch to full screen at the desktop's size and back to
// the window the player had; a plain Enter does not. The change waits for
// the frame to be shown, keeps the 8-bit palette and the whole-window clip,
// and goes into the settings.
TEST_F(WindowTest, FullScreenKeysSwitchAfterTheFrame) {
  Open(8);
  SDL_Color before[256];
  for (int i = 0; i < 256; ++i) before[i] = g_screen->format->palette->colors[i];
  NoteWindowEvent(Key(SDLK_RETURN, 0));
  NoteWindowEvent(Key(SDLK_RETURN, KMOD_LSHIFT));
  ShowFrame(1);
  EXPECT_EQ(g_screen->w, 640);
  EXPECT_EQ(CurrentWindow().fullscreen, 0);

  struct Step {
    SDL_Event key;
    int fullscreen, w, h;
  } steps[] = {
      {Key(SDLK_F11, 0), 1, 1920, 1080},
      {Key(SDLK_RETURN, KMOD_LALT), 0, 640, 360},
      {Key(SDLK_RETURN, KMOD_RALT), 1, 1920, 1080},
      {Key(SDLK_F11, 0), 0, 640, 360},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.fullscreen ? "to full screen" : "to the window");
    NoteWindowEvent(s.key);
    EXPECT_EQ(g_screen->w, CurrentWindow().w);  // nothing before the frame is shown
    EXPECT_NE(CurrentWindow().fullscreen, s.fullscreen);
    ShowFrame(1);
    EXPECT_EQ(CurrentWindow().fullscreen, s.fullscreen);
    EXPECT_EQ(g_screen->w, s.w);
    EXPECT_EQ(g_screen->h, s.h);
    EXPECT_EQ(g_screen->clip_rect.w, s.w);
    EXPECT_EQ(g_screen->clip_rect.h, s.h);
    ASSERT_NE(g_screen->format->palette, nullptr);
    for (int i = 0; i < 256; ++i) {
      const SDL_Color& c = g_screen->format->palette->colors[i];
      ASSERT_EQ(c.r, before[i].r) << "colour " << i;
      ASSERT_EQ(c.g, before[i].g) << "colour " << i;
      ASSERT_EQ(c.b, before[i].b) << "colour " << i;
    }
    EXPECT_EQ(gameflag[SAVE_WINDOW_MODE], s.fullscreen ? 2 : 1);
  }
  // Two presses before one frame: back where it was.
  NoteWindowEvent(Key(SDLK_F11, 0));
  NoteWindowEvent(Key(SDLK_F11, 0));
  ShowFrame(1);
  EXPECT_EQ(CurrentWindow().fullscreen, 0);
}

// A resized window opens at its new size (never below the picture); full
// screen goes back to it; a resize while full screen is ignored.
TEST_F(WindowTest, ResizedWindowIsKept) {
  Open(32);
  NoteWindowEvent(Resize(2000, 1150));
  ShowFrame(1);
  EXPECT_EQ(g_screen->w, 2000);
  EXPECT_EQ(g_screen->h, 1150);
  EXPECT_EQ(gameflag[SAVE_WINDOW_MODE], 1);
  EXPECT_EQ(gameflag[SAVE_WINDOW_W], 2000);
  EXPECT_EQ(gameflag[SAVE_WINDOW_H], 1150);
  NoteWindowEvent(Resize(300, 200));
  ShowFrame(1);
  EXPECT_EQ(g_screen->w, 640);
  EXPECT_EQ(g_screen->h, 360);
  NoteWindowEvent(Resize(1000, 700));
  ShowFrame(1);
  NoteWindowEvent(Key(SDLK_F11, 0));
  ShowFrame(1);
  NoteWindowEvent(Resize(800, 500));
  ShowFrame(1);
  EXPECT_EQ(g_screen->w, 1920);
  NoteWindowEvent(Key(SDLK_F11, 0));
  ShowFrame(1);
  EXPECT_EQ(g_screen->w, 1000);
  EXPECT_EQ(g_screen->h, 700);
}

// Which frames reach the window system: none while minimised (the frames
// themselves go on), a still picture once a second, a new picture at once,
// and the next frame after the window is uncovered or shown again; a game
// in play is shown every frame.
TEST_F(WindowTest, PresentsOnlyWhatCanBeSeen) {
  Open(32);
  auto shown = [](int frames, Uint32 colour) {
    const long before = PresentedFrames();
    for (int i = 0; i < frames; ++i) {
      SDL_FillRect(g_screen, nullptr, colour);
      NotePixelsChanged();  // as every drawing of the game tells
      ShowFrame(1);
    }
    return PresentedFrames() - before;
  };
  EXPECT_EQ(shown(1, 1), 1);
  EXPECT_EQ(shown(61, 1), 0);  // standing still
  EXPECT_EQ(shown(1, 1), 1);   // once a second all the same
  EXPECT_EQ(shown(1, 2), 1);   // a new picture
  EXPECT_EQ(shown(1, 2), 0);
  NoteWindowEvent(SDL_Event{SDL_VIDEOEXPOSE});
  EXPECT_EQ(shown(1, 2), 1);  // uncovered

  // A game in play is shown every frame, its picture never compared; paused,
  // it stands still like any other.
  g_scene = SCENE_ACT;
  scene = ACT_MAIN;
  EXPECT_EQ(shown(5, 2), 5);
  scene = ACT_PAUSE;
  EXPECT_EQ(shown(1, 2), 1);  // its first still frame
  EXPECT_EQ(shown(5, 2), 0);
  g_scene = SCENE_NONE;

  NoteWindowEvent(Active(0, SDL_APPINPUTFOCUS));  // focus alone: still seen
  EXPECT_EQ(WindowVisible(), 1);
  EXPECT_EQ(shown(1, 3), 1);
  NoteWindowEvent(Active(0, SDL_APPACTIVE));
  EXPECT_EQ(WindowVisible(), 0);
  int colour = 4;
  long presented = 0;
  for (int i = 0; i < 300; ++i) presented += shown(1, static_cast<Uint32>(colour++));
  EXPECT_EQ(presented, 0);
  NoteWindowEvent(Key(SDLK_F11, 0));  // still switched while unseen
  EXPECT_EQ(shown(1, 5), 0);
  EXPECT_EQ(CurrentWindow().fullscreen, 1);
  NoteWindowEvent(Active(1, SDL_APPACTIVE | SDL_APPINPUTFOCUS));
  EXPECT_EQ(shown(1, 5), 1);  // shown again at once, the same picture or not
}

// Frames made while nobody can see the window draw no pixel, and the game
// goes on as if they had been drawn: once the window is seen again, its
// picture is the one a run seen throughout shows.
struct HiddenRun {
  int hide_at, show_at;  // frames before which the window is hidden and shown again
  uint64_t last_seen = 0, while_hidden = 0;
};

void HideAndShow(int frame, void* user) {
  HiddenRun& h = *static_cast<HiddenRun*>(user);
  if (frame + 1 == h.hide_at) {
    h.last_seen = PictureDigest();
    NoteWindowEvent(Active(0, SDL_APPACTIVE));
  }
  if (frame + 1 == h.show_at) {
    h.while_hidden = PictureDigest();
    NoteWindowEvent(Active(1, SDL_APPACTIVE | SDL_APPINPUTFOCUS));
  }
}

TEST_F(WindowTest, UnseenFramesDrawNothingAndChangeNothingElse) {
  // Each run from a fresh start, so that both begin alike; the logo's
  // picture changes every frame of its first seconds.
  auto picture_after = [this](HiddenRun* h) {
    Open(32);
    RunHeadless({SCENE_LOGO, 240, nullptr, HideAndShow, h});
    const uint64_t digest = PictureDigest();
    HeadlessClose(0);
    return digest;
  };
  HiddenRun seen{-1, -1}, hidden{60, 180};
  const uint64_t seen_at_end = picture_after(&seen);
  const uint64_t hidden_at_end = picture_after(&hidden);
  EXPECT_EQ(hidden.while_hidden, hidden.last_seen) << "a hidden frame drew";
  EXPECT_EQ(hidden_at_end, seen_at_end);
  Open(32);  // for TearDown
}

// Headless runs hand nothing over and keep enlarging the picture as before.
TEST_F(WindowTest, HeadlessRunsHandNothingOver) {
  Open(32);
  const long before = PresentedFrames();
  HeadlessRun run{SCENE_LOGO, 30, nullptr, nullptr, nullptr};
  RunHeadless(run);
  EXPECT_EQ(PresentedFrames(), before);
}

}  // namespace
