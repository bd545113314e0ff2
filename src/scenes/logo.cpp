// The logo scene, and the two picture transitions it shares with the ending:
// the darkening tile grid and the line-by-line reveal.
#include "scenes/logo.h"

#include "frame/loading.h"
#include "frame/setscene.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "sound/util_snd.h"

// Logo states.
enum { LOGO_FADE_IN = 0, LOGO_REVEAL = 1, LOGO_DONE = 2 };
// Frames of the fade-in, of the reveal state, and where its fade-out starts.
enum { LOGO_FADE_IN_FRAMES = 120, LOGO_REVEAL_FRAMES = 1200, LOGO_FADE_OUT_START = 1080 };
// Frames each tile darkness is shown for.
enum { TILE_STEP_FRAMES = 30 };

static int demo;   // frame counter of the current state, raised at the start of every draw
static int demo2;  // state
static int yurehaba[YUREHABA_NUM];

// The tile grid: 21 x 20 tiles, 32 pixels apart, each a little larger than the step.
void DrawTileFade(int tile_sprite) {
  for (int i = 0; i < 420; ++i) {
    ObjSetEx(tile_sprite, 255, 32 * (i % 21), 32 * (i / 21), 1.0f, 1.0f, 0, 255, 255, 255, 255,
             0.0f, 0, 0, -1, -1);
  }
}

// Every row waits row + 30 countdown steps, so the picture builds from the top.
void ResetLineReveal(int* rows) {
  for (int i = 0; i < YUREHABA_NUM; ++i) rows[i] = i + 30;
}

// Counts rows 1..359 down on even frames; row 0 keeps its start value and never shows.
void StepLineReveal(int* rows) {
  if (GetIntCnt() % 2 != 0) return;
  for (int i = 1; i < YUREHABA_NUM; ++i) {
    if (rows[i] > 0) rows[i] -= 1;
  }
}

// Rows whose countdown has run out go to x = 0; the others are parked just right of the screen.
void DrawLineReveal(const int* rows, int code) {
  if (code <= 0 || code >= CHARCODE_NUM) return;
  const CharCode& c = g_CharCodeData[code];
  for (int i = 0; i < YUREHABA_NUM; ++i) {
    int x = rows[i] == 0 ? 0 : 640;
    BltFunction(c.sheet, x, i, c.src_x, c.src_y + i, c.width, 1, 1.0f, 1.0f, 0, 255, 255, 255, 255,
                0.0f, 0, 0);
  }
}

// The logo keeps its own state; entering always starts from darkness with the music off.
void logo_init() {
  demo = 0;
  demo2 = LOGO_FADE_IN;
  soundStopBgm(BGM_TITLE);
  ResetLineReveal(yurehaba);
}

// Nothing to undo on leaving; the next scene starts its own music.
void logo_relese() {}

// The update step is only the keys and timers.
void logo_main() {
  logo_keys();
}

// Either button skips straight to the title; otherwise the states follow their timers.
void logo_keys() {
  if (IsPushKey(0, BTN_SHOT) || IsPushKey(0, BTN_MANDARA)) {
    SetScene(SCENE_TITLE);
    return;
  }
  if (demo2 == LOGO_FADE_IN) {
    if (demo >= LOGO_FADE_IN_FRAMES) {
      // The second picture lies in rows of the sheet the start may not
      // have loaded yet.
      FinishLoading();
      demo = 0;
      demo2 = LOGO_REVEAL;
    }
  } else if (demo2 == LOGO_REVEAL) {
    StepLineReveal(yurehaba);
    if (demo >= LOGO_REVEAL_FRAMES) {
      demo = 0;
      demo2 = LOGO_DONE;
    }
  } else {
    SetScene(SCENE_TITLE);
  }
}

// Tile sprite for a darkness step 0 (lightest) .. 3 (darkest), held inside the four tiles.
static int TileForStep(int step) {
  if (step < 0) step = 0;
  if (step > 3) step = 3;
  return SPR_FADE_TILE0 + step;
}

// The first picture, a pixel larger than the screen on every side.
static void DrawFirstPicture() {
  ObjSetEx(SPR_LOGO1, 255, 320, 180, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1);
}

// The first picture rises out of the tiles, the second builds over it, then all darkens.
void logo_drow() {
  ClearSecondary();
  demo += 1;
  if (demo2 == LOGO_FADE_IN) {
    DrawFirstPicture();
    if (demo > 0) DrawTileFade(TileForStep((LOGO_FADE_IN_FRAMES - demo) / TILE_STEP_FRAMES));
  } else if (demo2 == LOGO_REVEAL) {
    DrawFirstPicture();
    DrawLineReveal(yurehaba, SPR_LOGO2);
    if (demo >= LOGO_FADE_OUT_START) {
      DrawTileFade(TileForStep((demo - LOGO_FADE_OUT_START) / TILE_STEP_FRAMES));
    }
  }
}
