// A key or button pressed and let go between two frames: the frame wait
// drains its events, and the next frame sees it pushed once.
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
  struct Case {
    const char* name;
    Uint8 down, up;
    SDLKey key;
    Uint8 button;
    int event;
  };
  const Case kCases[] = {
      {"Z", SDL_KEYDOWN, SDL_KEYUP, SDLK_z, 0, KEV_OK},
      {"keypad 4", SDL_KEYDOWN, SDL_KEYUP, SDLK_KP4, 0, KEV_LEFT},
      {"Space", SDL_KEYDOWN, SDL_KEYUP, SDLK_SPACE, 0, KEV_OK},
      {"keypad Enter", SDL_KEYDOWN, SDL_KEYUP, SDLK_KP_ENTER, 0, KEV_OK},
      {"Escape", SDL_KEYDOWN, SDL_KEYUP, SDLK_ESCAPE, 0, KEV_QUIT},
      {"F2", SDL_KEYDOWN, SDL_KEYUP, SDLK_F2, 0, KEV_VOLUME_UP},
      {"joystick button 1", SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDLK_UNKNOWN, 1, KEV_CANCEL},
  };
  for (const Case& c : kCases) {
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
