// Synthetic sheets, input script and frame stepping for the scene tests.
#include "support/scenes_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/scene.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"

namespace {

int g_held = 0;  // keys held in the frame being sampled

void ScriptSource(RawInput* in, void*) {
  std::memset(in, 0, sizeof *in);
  HoldTestKeys(static_cast<unsigned>(g_held), in);
}

// Glyph g's mark colour; nothing else on the sheets uses green 10.
void GlyphColour(int g, int* r, int* gr, int* b) {
  *r = 40 + 3 * g;
  *gr = 10;
  *b = 200;
}

bool IsPicture(int code) {
  return code == 1 || code == 2 || code == 3 || code == 20 || code == 22 || code == 23 ||
         (code >= 117 && code <= 120) || (code >= 128 && code <= 139);
}

void FillRect(SDL_Surface* s, int x, int y, int w, int h, int r, int g, int b) {
  SDL_Rect rc = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                 static_cast<Uint16>(h)};
  SDL_FillRect(s, &rc, SDL_MapRGB(s->format, r, g, b));
}

// Sheets of pure green (transparent) with the pictures the scenes draw painted in.
void PaintSheets() {
  FillSlot(SLOT_SHEET_MAIN, 2048, 1800, 0, 255, 0);
  FillSlot(SLOT_SHEET_BG, 2048, 1448, 0, 255, 0);
  for (int code = 1; code < CHARCODE_NUM; ++code) {
    if (!IsPicture(code)) continue;
    const CharCode& c = g_CharCodeData[code];
    int r, g, b;
    ScenesSpriteColour(code, &r, &g, &b);
    FillRect(SlotSurface(c.sheet), c.src_x, c.src_y, c.width, c.height, r, g, b);
  }
  // The title background: every row its own colour, so an offset shows as a row number.
  const CharCode& bg = g_CharCodeData[SPR_TITLE_BG];
  for (int row = 0; row < bg.height; ++row) {
    FillRect(SlotSurface(bg.sheet), bg.src_x, bg.src_y + row, bg.width, 1, row & 255,
             21 + (row >> 8), 99);
  }
  // Each glyph marks the top-left 18 x 16 of its cell; the rest stays transparent,
  // so neighbouring characters and rows never cover each other's marks.
  const CharCode& font = g_CharCodeData[SPR_FONT];
  for (int g = 0; g < FONT_GLYPH_NUM; ++g) {
    int r, gr, b;
    GlyphColour(g, &r, &gr, &b);
    FillRect(SlotSurface(font.sheet), font.src_x + 32 * (g % 16), font.src_y + 32 * (g / 16), 18,
             16, r, gr, b);
  }
}

char GlyphAt(int x, int y) {
  int r, g, b;
  ReadRGB(g_screen, x, y, &r, &g, &b);
  if (g != 10 || b != 200 || (r - 40) % 3 != 0) return 0;
  int index = (r - 40) / 3;
  if (index < 0 || index >= FONT_GLYPH_NUM) return 0;
  return g_FontGlyphs[index];
}

// A short silent WAV (44.1 kHz, 16-bit stereo) for the sound player to load.
bool WriteSilentWav(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const unsigned frames = 4410, data = frames * 4;
  auto u32 = [f](unsigned v) {
    unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                          (unsigned char)(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [f](unsigned v) {
    unsigned char b[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(data);
  for (unsigned i = 0; i < data; ++i) std::fputc(0, f);
  return std::fclose(f) == 0;
}

// The sound player is brought up once per process, like the game does.
bool SoundOnce() {
  static int state = 0;  // 0 not tried, 1 ready, -1 unavailable
  if (state == 0) {
    std::string dir = std::string(TESSAROON_BINARY_DIR) + "/tests";
    // One file per process: test programs run side by side.
    static std::string path;
    path = dir + "/scenes_silence_" + std::to_string(getpid()) + ".wav";
    atexit([] { remove(path.c_str()); });
    // Sound in tests always goes to the silent dummy device unless told otherwise.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    soundInitBuffer();
    if (sound_use && WriteSilentWav(path)) {
      soundLoadBuffer(BGM_TITLE, TESSAROON_RUN_DIR "/sound/bgm/01.ogg", -1);
      soundLoadBufferSE(SE_SELECT, path.c_str());
    }
    state = (sound_use && music[BGM_TITLE] && chunk[SE_SELECT]) ? 1 : -1;
  }
  return state == 1;
}

}  // namespace

void ScenesSpriteColour(int code, int* r, int* g, int* b) {
  *r = code;
  *g = 200;
  *b = 60;
}

int ScenesSpriteAt(int x, int y) {
  int r, g, b;
  ReadRGB(g_screen, x, y, &r, &g, &b);
  if (r == 0 && g == 0 && b == 0) return 0;
  if (g == 200 && b == 60 && IsPicture(r)) return r;
  return -1;
}

int ScenesBackgroundRowAt(int x, int y) {
  int r, g, b;
  ReadRGB(g_screen, x, y, &r, &g, &b);
  if (b != 99 || (g != 21 && g != 22)) return -1;
  return r + 256 * (g - 21);
}

std::string ScenesTextAt(int x, int y, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    int left = x + FONT_ADVANCE * i, top = y - 8;
    char a = GlyphAt(left, top), b = GlyphAt(left + 17, top + 15);
    if (a && a == b) {
      out += a;
    } else if (!a && !b) {
      out += ' ';
    } else {
      out += '?';
    }
  }
  return out;
}

std::string ScenesCentredTextAt(int x, int y, int n) {
  return ScenesTextAt(x - 9 * n, y, n);
}

void ScenesTest::SetUp() {
  VideoTest::SetUp();
  PaintSheets();
  ResetGameFlag();
  // The first-run key map 0: arrows, then Z, X, C, V and the joystick extras.
  static const int keymap0[12] = {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9};
  for (int k = 0; k < 12; ++k) SetSaveDate(SAVE_KEYMAP0 + k, keymap0[k]);
  ReleaseKeys();
  SetInputSource(ScriptSource, nullptr);
  g_intcnt = 0;
  g_scene = 0;
  g_scene_req = 0;
  funcRandSetState(12345u);
  ASSERT_TRUE(SoundOnce()) << "the scene tests need the dummy audio driver";
  soundStopBgm(BGM_TITLE);
  soundStopSeAll();
  std::memset(se_played_, 0, sizeof se_played_);
}

void ScenesTest::TearDown() {
  SetInputSource(nullptr, nullptr);
  VideoTest::TearDown();
}

void ScenesTest::ReleaseKeys() {
  std::memset(key_eventPress, 0, sizeof key_eventPress);
  std::memset(key_eventPress_old, 0, sizeof key_eventPress_old);
  std::memset(key_eventPush, 0, sizeof key_eventPush);
  g_held = 0;
}

void ScenesTest::Frame(void (*update)(), void (*draw)(), int held) {
  g_held = held;
  soundStopSeAll();
  KeyInput();
  if (update) update();
  if (draw) draw();
  std::memset(se_played_, 0, sizeof se_played_);
  for (int ch = 0; ch < SOUND_CHANNEL_NUM; ++ch) {
    int id = chunkChannel[ch];
    if (id >= 0 && id < 32) se_played_[id] = true;
  }
  g_intcnt += 1;
}
