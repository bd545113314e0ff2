// What the play scene puts on the screen: the large red digits, the sliding
// HUD, the player's blinking, the overlays, the debug boxes and the red-mode
// melt. The main sheet is filled with a pattern that encodes each pixel's own
// sheet position, so a screen pixel tells which sprite (and which of its
// pixels) was drawn there.
#include <gtest/gtest.h>

#include "act/act.h"
#include "act/bg.h"
#include "act/collision.h"
#include "act/object.h"
#include "act/player.h"
#include "act/stage.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "save/gameflag.h"
#include "support/act_support.h"
#include "support/platform_video.h"

namespace {

// Sheet pixel (x, y) gets the colour (x & 255, y & 255, high nibbles of both).
void CodedSlot(int slot, int w, int h) {
  FillSlot(slot, w, h, 0, 0, 0);
  SDL_Surface* s = SlotSurface(slot);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->format->BytesPerPixel, 4);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      row[x] = SDL_MapRGB(s->format, x & 255, y & 255, ((x >> 8) & 15) | (((y >> 8) & 15) << 4));
    }
  }
  SDL_UnlockSurface(s);
}

// The sheet position whose picture is on the screen at (x, y); -1 if black.
void SheetAt(int x, int y, int* sx, int* sy) {
  int r, g, b;
  ReadRGB(g_screen, x, y, &r, &g, &b);
  *sx = *sy = -1;
  if (r <= 0 && g <= 0 && b <= 0) return;
  *sx = r | ((b & 15) << 8);
  *sy = g | ((b >> 4) << 8);
}

// Sprite code's pixel (1, 1) lies where ObjSetEx puts it for anchor (x, y).
void ExpectSprite(int code, int x, int y) {
  const CharCode& c = g_CharCodeData[code];
  const int left = x + c.ofs_x1 + c.ofs_x2 - c.width / 2;
  const int top = y - c.ofs_y1 - c.ofs_y2 - c.height / 2;
  int sx, sy;
  SheetAt(left + 1, top + 1, &sx, &sy);
  EXPECT_EQ(sx, c.src_x + 1) << "sprite " << code << " at " << x << "," << y;
  EXPECT_EQ(sy, c.src_y + 1) << "sprite " << code << " at " << x << "," << y;
}

// A font cell (glyph index g) copied with its top-left at (x, y); row k is
// the first of its rows on the screen.
void ExpectGlyph(int g, int x, int y) {
  const CharCode& f = g_CharCodeData[SPR_FONT];
  const int k = y < 0 ? 1 - y : 1;
  int sx, sy;
  SheetAt(x + 1, y + k, &sx, &sy);
  EXPECT_EQ(sx, f.src_x + 32 * (g % 16) + 1) << "glyph " << g << " at " << x << "," << y;
  EXPECT_EQ(sy, f.src_y + 32 * (g / 16) + k) << "glyph " << g << " at " << x << "," << y;
}
const int kGlyphT = 19, kGlyphR = 17, kDigit0 = 48;

bool Black(int x, int y) {
  int r, g, b;
  ReadRGB(g_screen, x, y, &r, &g, &b);
  return r == 0 && g == 0 && b == 0;
}

class ActDraw : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    ActTestReset(DIFF_NORMAL);
    CodedSlot(SLOT_SHEET_MAIN, 2048, 1800);
  }
  void TearDown() override {
    ActTestRestoreInput();
    VideoTest::TearDown();
  }
};

TEST_F(ActDraw, LargeRedDigits) {
  struct Case {
    int value;
    std::vector<int> sprites;
  } cases[] = {
      {100, {10, 9, 9}}, {5, {14}}, {0, {9}}, {1234, {10, 11, 12, 13}}, {40, {13, 9}},
  };
  for (const Case& c : cases) {
    ClearSecondary();
    draw_red(c.value, 100, 200);
    for (size_t k = 0; k < c.sprites.size(); ++k) ExpectSprite(c.sprites[k], 100 + 32 * k, 200);
    EXPECT_TRUE(Black(100 + 32 * static_cast<int>(c.sprites.size()), 200)) << c.value;
  }
}

TEST_F(ActDraw, HudStaysLowWhileThePlayerIsAtOrAbove300Px) {
  struct Case {
    int player_y, offset, expect;
  } cases[] = {
      {30000, 0, 0}, {30000, 40, 36}, {30001, 0, 4}, {30001, 38, 40}, {36000, 40, 40},
  };
  for (const Case& c : cases) {
    ClearSecondary();
    player[0].y = c.player_y;
    stage_info[SI_HUD_OFFSET] = c.offset;
    draw_main();
    const int o = stage_info[SI_HUD_OFFSET];
    EXPECT_EQ(o, c.expect) << c.player_y << " " << c.offset;
    if (o + 332 < 360) ExpectGlyph(kGlyphT, 10, o + 340 - 8);   // bottom bar "TIME"
    if (o - 34 + 24 > 0) ExpectGlyph(kGlyphT, 10, o - 34 - 8);  // top bar "TIME"
  }
  // Fully slid: the bottom bar has left the screen, the top bar sits at y = 6.
  EXPECT_TRUE(Black(11, 359));
  ExpectGlyph(kGlyphT, 10, 6 - 8);
}

TEST_F(ActDraw, RedGaugeTurnsLargeAtFifty) {
  player[0].y = 10000;
  g_Rank_Red = 49;
  draw_main();
  ExpectGlyph(kGlyphR, 500, 332);
  ExpectGlyph(kDigit0 + 4, 580, 332);  // digit 4 of 49 (its cell row is the digit row)
  ClearSecondary();
  g_Rank_Red = 50;
  draw_main();
  ExpectSprite(SPR_RED_LABEL, 500, 344);
  ExpectSprite(SPR_RED_DIGIT0 + 5, 544, 340);
  ExpectSprite(SPR_RED_DIGIT0, 576, 340);
}

TEST_F(ActDraw, PlayerBlinksWhileInvincibleButNotDuringTheCounterShot) {
  struct Case {
    int muteki, work_c, sprite;  // 0: nothing at the centre
  } cases[] = {{0, 0, SPR_PLAYER0}, {1, 0, 0}, {2, 0, SPR_PLAYER0}, {3, 5, SPR_PLAYER_COUNTER}};
  for (const Case& c : cases) {
    ClearSecondary();
    create_player(0);
    player[0].x = 32000;
    player[0].y = 18000;
    player[0].age = 3;  // frame 140 + 3 mod 3
    player[0].muteki = c.muteki;
    player[0].work_c = c.work_c;
    darw_player(0);
    if (c.sprite) {
      ExpectSprite(c.sprite, 320, 180);
    } else {
      EXPECT_TRUE(Black(320, 180)) << c.muteki;
    }
  }
  // Nothing at all once the clock is out.
  ClearSecondary();
  player[0].life = 0;
  darw_player(0);
  int l, t, r, b;
  EXPECT_EQ(DrawnBox(g_screen, &l, &t, &r, &b), 0);
}

TEST_F(ActDraw, EndTilesDarkenEvery40Frames) {
  struct Case {
    int timer, sprite;
  } cases[] = {{0, 117}, {39, 117}, {40, 118}, {119, 119}, {120, 120}, {180, 120}};
  for (const Case& c : cases) {
    ClearSecondary();
    stage_info[SI_END_TIMER] = c.timer;
    draw_end();
    ExpectSprite(c.sprite, 32, 32);
    ExpectSprite(c.sprite, 20 * 32, 11 * 32);  // tile 251, the bottom-right corner
  }
  // The clear overlay is the same picture.
  ClearSecondary();
  stage_info[SI_END_TIMER] = 80;
  draw_clear();
  ExpectSprite(119, 32, 32);
}

TEST_F(ActDraw, DebugBoxesOnlyWithTheSwitch) {
  set_collision(COL_PLAYER, 0, 32000, 18000, 1600, 1600, 1, 1);
  g_DebugDisp = 0;
  darw_collision();
  debugdisp();
  int l, t, r, b;
  EXPECT_EQ(DrawnBox(g_screen, &l, &t, &r, &b), 0);

  g_DebugDisp = 1;
  darw_collision();
  int cr, cg, cb;
  ReadRGB(g_screen, 320, 180, &cr, &cg, &cb);  // centre mark tinted red
  EXPECT_GT(cr, 0);
  EXPECT_EQ(cg, 0);
  EXPECT_EQ(cb, 0);
  // Top-left corner mark: anchored at the box corner (312, 172), drawn 7 px inwards.
  ReadRGB(g_screen, 312 + 7, 172 + 7, &cr, &cg, &cb);
  EXPECT_GT(cr, 0);
  EXPECT_EQ(cg, 0);

  // The counters: live enemies on the first line, sakiyomi[4] dx on the tenth.
  ClearSecondary();
  stage_info[SI_ENEMIES] = 7;
  sakiyomi[4][0] = 3;
  debugdisp();
  ExpectGlyph(kDigit0 + 7, 10, 10 - 8);
  ExpectGlyph(kDigit0 + 3, 10, 190 - 8);
  g_DebugDisp = 0;
}

TEST_F(ActDraw, RedModeFreezesTheBackdropAndMeltsIt) {
  FillSlot(SLOT_WORK, 640, 360, 0, 0, 0);
  stage_info[SI_BG_FRAME] = 37;
  scene = ACT_MAIN;
  stage_info[SI_STAGE] = 1;
  stage_info[SI_WAVE] = 0;
  create_enemy_attach(1, 0);
  move_main();
  ASSERT_EQ(stage_info[SI_RED_MODE], 1);
  EXPECT_EQ(g_screen, SDL_GetVideoSurface()) << "drawing is back on the window";

  // The snapshot is the backdrop as it was drawn outside red mode.
  stage_info[SI_RED_MODE] = 0;
  ClearSecondary();
  darw_BG();
  for (int y = 0; y < 360; y += 7) {
    for (int x = 0; x < 640; x += 5) {
      int r1, g1, b1, r2, g2, b2;
      ReadRGB(g_screen, x, y, &r1, &g1, &b1);
      ReadRGB(SlotSurface(SLOT_WORK), x, y, &r2, &g2, &b2);
      ASSERT_TRUE(r1 == r2 && g1 == g2 && b1 == b2) << x << "," << y;
    }
  }

  // Outside red mode the sky tiles fill the top of the screen.
  int sx, sy;
  SheetAt(5, 5, &sx, &sy);
  EXPECT_EQ(sx, g_CharCodeData[SPR_SKY].src_x + 22);
  EXPECT_EQ(sy, g_CharCodeData[SPR_SKY].src_y + 22);

  // The melt: column c of the snapshot is drawn dropped by its depth; a
  // column at 360 is gone, and in red mode there is no sky behind it.
  stage_info[SI_RED_MODE] = 1;
  CodedSlot(SLOT_WORK, 640, 360);
  for (int c = 0; c < 640; ++c) bg_change_scroll[c][1] = 360;
  bg_change_scroll[5][1] = 0;
  bg_change_scroll[300][1] = 100;
  ClearSecondary();
  darw_BG();
  EXPECT_TRUE(Black(100, 5));
  SheetAt(5, 10, &sx, &sy);
  EXPECT_EQ(sx, 5);
  EXPECT_EQ(sy, 10);
  SheetAt(300, 150, &sx, &sy);
  EXPECT_EQ(sx, 300);
  EXPECT_EQ(sy, 50);
}

}  // namespace

namespace {

TEST_F(ActDraw, PauseMenuAndCursor) {
  const int kGlyphP = 15, kGlyphE = 4, kGlyphMinus = 39;
  for (int menu = 0; menu < 3; ++menu) {
    ClearSecondary();
    g_menu = menu;
    draw_pause();
    ExpectGlyph(kGlyphP, 320 - 45, 140 - 8);       // "PAUSE" centred on x = 320
    ExpectGlyph(kGlyphE, 240 + 18, 176 + 16 - 8);  // "RESTART", clear of the cursor
    ExpectGlyph(kGlyphMinus, 220, 176 + 16 * menu - 8);
  }
}

}  // namespace
