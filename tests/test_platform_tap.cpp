// A key or button pressed and let go between two frames: the frame wait
// takes its events, and the next frame sees it pushed once; let go and
// pressed again within a frame, it is seen up for a frame, then pushed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "frame/scene.h"
#include "platform/function.h"

namespace {

void Push(Uint8 type, SDLKey key, Uint8 button) {
  SDL_Event ev = {};
  ev.type = type;
  if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
    ev.key.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = key;
  } else {
    ev.jbutton.type = type;
    ev.jbutton.which = 0;
    ev.jbutton.button = button;
    ev.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
}

// A key or joystick button: its two event types, which one, and the key
// event it raises.
struct Tap {
  const char* name;
  Uint8 down, up;
  SDLKey key;
  Uint8 button;
  int event;
};

class TapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_NE(SDL_SetVideoMode(640, 360, 32, 0), nullptr);
    SetInputSource(nullptr, nullptr);
    SetFrameWait(0);
    KeyInit();
    KeyInput();
  }
  void TearDown() override {
    SetFrameWait(1);
    closePAD();
    SDL_Quit();
  }
};

TEST_F(TapTest, ATapBetweenTwoFramesIsPushedInTheNextFrameOnly) {
  const Tap kCases[] = {
      {"Z", SDL_KEYDOWN, SDL_KEYUP, SDLK_z, 0, KEV_OK},
      {"keypad 4", SDL_KEYDOWN, SDL_KEYUP, SDLK_KP4, 0, KEV_LEFT},
      {"Space", SDL_KEYDOWN, SDL_KEYUP, SDLK_SPACE, 0, KEV_OK},
      {"keypad Enter", SDL_KEYDOWN, SDL_KEYUP, SDLK_KP_ENTER, 0, KEV_OK},
      {"Escape", SDL_KEYDOWN, SDL_KEYUP, SDLK_ESCAPE, 0, KEV_QUIT},
      {"F2", SDL_KEYDOWN, SDL_KEYUP, SDLK_F2, 0, KEV_VOLUME_UP},
      {"joystick button 1", SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDLK_UNKNOWN, 1, KEV_CANCEL},
  };
  for (const Tap& c : kCases) {
    SCOPED_TRACE(c.name);
    Push(c.down, c.key, c.button);
    Push(c.up, c.key, c.button);
    FPSWait();
    KeyInput();
    EXPECT_EQ(key_eventPush[c.event], 1);
    EXPECT_EQ(key_eventPress[c.event], 1);
    FPSWait();
    KeyInput();
    EXPECT_EQ(key_eventPush[c.event], 0) << "pushed twice";
    EXPECT_EQ(key_eventPress[c.event], 0) << "still held";
  }
}

TEST_F(TapTest, ALetGoAndAnotherPressWithinAFrameAreBothSeen) {
  const Tap kCases[] = {
      {"Z", SDL_KEYDOWN, SDL_KEYUP, SDLK_z, 0, KEV_OK},
      {"joystick button 0", SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDLK_UNKNOWN, 0, KEV_OK},
  };
  for (const Tap& c : kCases) {
    SCOPED_TRACE(c.name);
    Push(c.down, c.key, c.button);
    FPSWait();
    KeyInput();
    EXPECT_EQ(key_eventPush[c.event], 1);
    // Let go, pressed and let go again, all within one frame.
    Push(c.up, c.key, c.button);
    Push(c.down, c.key, c.button);
    Push(c.up, c.key, c.button);
    FPSWait();
    KeyInput();
    EXPECT_EQ(key_eventPress[c.event], 0) << "the let-go was not seen";
    FPSWait();
    KeyInput();
    EXPECT_EQ(key_eventPush[c.event], 1) << "the second press was lost";
    FPSWait();
    KeyInput();
    EXPECT_EQ(key_eventPress[c.event], 0) << "still held";
  }
}

// SDL's queue full of taps with a close request last: one frame takes all of
// it, every tap is seen and the game ends.
TEST_F(TapTest, AFullQueueIsTakenInOneFrameCloseRequestIncluded) {
  enum { TAPS = 63 };
  for (int i = 1; i <= TAPS; ++i) {
    Push(SDL_KEYDOWN, static_cast<SDLKey>(i), 0);
    Push(SDL_KEYUP, static_cast<SDLKey>(i), 0);
  }
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 0);
  g_scene_req = SCENE_TITLE;
  FPSWait();
  KeyInput();
  for (int i = 1; i <= TAPS; ++i) EXPECT_EQ(GetRawInput()->key[i], 1) << "key " << i;
  EXPECT_EQ(g_QuitRequest, 1);
  system_keys();
  EXPECT_EQ(g_scene_req, SCENE_NONE);
  g_QuitRequest = 0;
  SDL_Event left;
  EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0) << "events left queued";
}

TEST_F(TapTest, AnEscapeTapEndsTheGame) {
  g_scene_req = SCENE_TITLE;
  Push(SDL_KEYDOWN, SDLK_ESCAPE, 0);
  Push(SDL_KEYUP, SDLK_ESCAPE, 0);
  FPSWait();
  KeyInput();
  system_keys();
  EXPECT_EQ(g_scene_req, SCENE_NONE);
}

}  // namespace
