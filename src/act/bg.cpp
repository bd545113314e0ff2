// The backdrop: four sprite layers scrolling over a tiled sky, the frozen
// backdrop melting away in red mode, the sliding HUD, the clear and game-over
// tile overlays and the debug counters.
#include "act/bg.h"

#include "act/act.h"
#include "act/object.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"

enum {
  SCREEN_COLUMNS = 640,
  MELT_DEPTH = 360,  // a column that has dropped this far is gone
  LAYER_Y = 140,
  HUD_SLIDE = 4,
  HUD_OFFSET_MAX = 40,
  HUD_HIGH_Y = 30000,  // below this line (map units) the HUD moves to the top
  RED_LARGE = 50,      // from this gauge value on, RED is shown in large digits
};

static void Sprite(int code, int x, int y) {
  ObjSetEx(code, 0, x, y, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1);
}

// One frame of background time; in red mode every column melts a little further.
void move_BG() {
  stage_info[SI_BG_FRAME]++;
  if (stage_info[SI_RED_MODE] == 0) return;
  for (int c = 0; c < SCREEN_COLUMNS; ++c) {
    const int d = bg_change_scroll[c][1] + funcRand(20) + 4;
    bg_change_scroll[c][1] = d < MELT_DEPTH ? d : MELT_DEPTH;
  }
}

// The backdrop, back to front.
void darw_BG() {
  const int t = stage_info[SI_BG_FRAME];
  const int f = stage_info[SI_RED_MODE] != 0 ? 1 : 0;
  // 8 rows of 21 sky tiles, row after row.
  if (f == 0) {
    for (int row = 0; row < 8; ++row) ObjSetRow(SPR_SKY, 0, 32, 21, row * 32);
  }
  // Each layer scrolls at its own speed: 1, 2, 4 and 8 px per frame.
  const unsigned ut = static_cast<unsigned>(t);
  ObjSetRow(SPR_BG_FAR + f, -static_cast<int>(ut % 10u), 10, 66, LAYER_Y);
  ObjSetRow(SPR_BG_SECOND + f, -static_cast<int>((2u * ut) % 32u), 32, 22, LAYER_Y);
  ObjSetRow(SPR_BG_THIRD + f, -static_cast<int>((4u * ut) % 96u), 96, 9, LAYER_Y);
  ObjSetRow(SPR_BG_NEAR + f, -static_cast<int>((8u * ut) % 256u), 256, 5, LAYER_Y);
  if (f == 1) {
    // Columns that have dropped all the way are gone; the rest go out in one call.
    int drops[SCREEN_COLUMNS];
    for (int c = 0; c < SCREEN_COLUMNS; ++c) {
      const int d = bg_change_scroll[c][1];
      drops[c] = d < MELT_DEPTH ? d : COLUMN_SKIP;
    }
    BltColumns(SLOT_WORK, 0, drops, 0, 0, SCREEN_COLUMNS, MELT_DEPTH);
  }
}

// One HUD bar at text line y; the large gauge sits at label_y and digit_y.
static void DrawHudBar(int y, bool large, int label_y, int digit_y) {
  DarwFont("TIME", 10, y, 0);
  DrawNumer(player[0].life, 9, 90, y, 0, 0);
  DarwFont("SCORE", 200, y, 0);
  DrawNumer(player[0].score, 9, 300, y, 0, 0);
  if (large) {
    Sprite(SPR_RED_LABEL, 500, label_y);
    draw_red(g_Rank_Red, 544, digit_y);
  } else {
    DarwFont("RED", 500, y, 0);
    DrawNumer(g_Rank_Red, 9, 580, y, 0, 0);
  }
}

// The HUD: a bar that slides off the bottom edge onto the top edge while the
// player is low on the screen, so it never covers the player.
void draw_main() {
  int o = stage_info[SI_HUD_OFFSET];
  if (player[0].y > HUD_HIGH_Y) {
    o = o + HUD_SLIDE < HUD_OFFSET_MAX ? o + HUD_SLIDE : HUD_OFFSET_MAX;
  } else {
    o = o - HUD_SLIDE > 0 ? o - HUD_SLIDE : 0;
  }
  stage_info[SI_HUD_OFFSET] = o;
  const bool large = g_Rank_Red >= RED_LARGE;
  DrawHudBar(o + 340, large, o + 344, o + 340);
  DrawHudBar(o - 34, large, o - 20, o - 22);
}

// The red gauge in large digits (sprites 9..18), no leading zeros.
void draw_red(int value, int x, int y) {
  static const int kDivisors[4] = {1000, 100, 10, 1};
  bool drawn = false;
  for (int k = 0; k < 4; ++k) {
    const int d = value / kDivisors[k];
    value %= kDivisors[k];
    if (!drawn && d == 0 && kDivisors[k] != 1) continue;
    drawn = true;
    Sprite(SPR_RED_DIGIT0 + d, x, y);
    x += 32;
  }
}

// Full-screen tiles that darken every 40 frames of the 180-frame sequence.
static void DrawEndTiles() {
  int k = stage_info[SI_END_TIMER] / 40;
  if (k > 3) k = 3;
  for (int row = 0; row < 20; ++row) ObjSetRow(SPR_FADE_TILE0 + k, 0, 32, 21, row * 32);
}

void draw_clear() {
  DrawEndTiles();
}
void draw_end() {
  DrawEndTiles();
}

// Internal counters, one per line, when the debug display is switched on.
void debugdisp() {
  if (g_DebugDisp == 0) return;
  const int values[10] = {stage_info[SI_ENEMIES],  stage_info[SI_ENESHOTS], stage_info[SI_SPARE5],
                          player[0].work_a,        player[0].work_b,        g_Rank_Red,
                          stage_info[SI_PLYSHOTS], player[0].dir,           sakiyomi[3][0],
                          sakiyomi[4][0]};
  for (int k = 0; k < 10; ++k) DrawNumer(values[k], 9, 10, 10 + 20 * k, 0, 0);
}
