/*
 * Feeds scripted input to the key layer in place of real devices: tests fill g_fake, FakeSource
 * copies it out when input is sampled, and Sample turns the held events into bits.
 */
#include "support/keys.h"

#include <cstring>

void HoldTestKeys(unsigned keys, RawInput* in) {
  static const struct {
    unsigned bit;
    int key;
  } kKeys[] = {{TK_UP, SDLK_UP}, {TK_DOWN, SDLK_DOWN}, {TK_LEFT, SDLK_LEFT}, {TK_RIGHT, SDLK_RIGHT},
               {TK_Z, SDLK_z},   {TK_X, SDLK_x},       {TK_C, SDLK_c},       {TK_V, SDLK_v}};
  for (const auto& k : kKeys) in->key[k.key] = (keys & k.bit) ? 1 : 0;
}

RawInput g_fake;

static void FakeSource(RawInput* out, void* user) {
  std::memcpy(out, user, sizeof(RawInput));
}

void FakeInputTest::SetUp() {
  std::memcpy(saved_, gameflag, sizeof saved_);
  // Runs after the save, so whatever it stores in gameflag is undone by TearDown.
  StartSettings();
  std::memset(&g_fake, 0, sizeof g_fake);
  SetInputSource(FakeSource, &g_fake);
  KeyInit();
}

void FakeInputTest::TearDown() {
  closePAD();
  SetInputSource(nullptr, nullptr);
  std::memcpy(gameflag, saved_, sizeof saved_);
}

unsigned FakeInputTest::Sample() {
  KeyInput();
  unsigned bits = 0;
  for (int i = 0; i < KEY_EVENT_NUM; ++i)
    if (key_eventPress[i]) bits |= 1u << i;
  return bits;
}

void FakeInputTest::Hold(const ControlCase& c) {
  std::memset(&g_fake, 0, sizeof g_fake);
  if (c.key >= 0) g_fake.key[c.key] = 1;
  if (c.button >= 0) g_fake.button[c.button] = 1;
  // Written even for cases without an axis, so c.axis must be a valid index.
  g_fake.axis[c.axis] = c.value;
}
