// The sprite table: every picture the game shows is a numbered rectangle of
// one of the two sprite sheets (surface slots 1 and 2).
#pragma once

struct CharCode {
  int sheet;  // surface slot the picture is cut from (1 or 2)
  int src_x;  // left edge in the sheet
  int src_y;  // top edge in the sheet
  int width;
  int height;
  int code;    // the record's own sprite number
  int part;    // part number of a multi-part sprite; 0 everywhere in the game
  int ofs_x1;  // first anchor offset, to the right
  int ofs_y1;  // first anchor offset, upwards
  int ofs_x2;  // second anchor offset, to the right
  int ofs_y2;  // second anchor offset, upwards
};

enum { CHARCODE_NUM = 154 };

extern const CharCode g_CharCodeData[CHARCODE_NUM];
extern const int g_CCodeCount;

// Sprite numbers a reader meets often.
enum SPRITE {
  SPR_NONE = 0,
  SPR_OPTION_PAGE1 = 1,  // how-to-play page 1 (642 x 362)
  SPR_OPTION_PAGE2 = 2,  // how-to-play page 2 (642 x 362)
  SPR_FONT = 5,          // the 16-column glyph grid of the game font
  SPR_SKY = 8,           // play background sky tile
  SPR_RED_DIGIT0 = 9,    // large HUD digits 0..9 are sprites 9..18
  SPR_RED_LABEL = 19,    // the large "RED" label
  SPR_LOGO1 = 20,        // logo scene: first picture (642 x 362)
  SPR_TITLE_BG = 21,     // title background (642 x 362)
  SPR_LOGO2 = 22,        // logo scene: picture revealed line by line (640 x 360)
  SPR_TITLE_LOGO = 23,   // the title logo
  SPR_BG_NEAR = 24,      // near layer; +1 is its red-mode variant
  SPR_BG_THIRD = 26,     // third layer; +1 red mode
  SPR_BG_SECOND = 28,    // second layer; +1 red mode
  SPR_BG_FAR = 30,       // far layer; +1 red mode
  SPR_ENESHOT = 38,      // enemy bullet; 39 in red mode
  SPR_ENESHOT_RED = 39,
  SPR_ITEM_RED = 41,
  SPR_ITEM_SCORE = 42,
  SPR_ITEM_RECHARGE = 43,
  SPR_FADE_TILE0 = 117,  // screen-fade tiles, 117 lightest .. 120 darkest
  SPR_FADE_TILE3 = 120,
  SPR_ENDING_PIC0 = 128,    // ending pictures 128..133 (642 x 362)
  SPR_ENDING_LINES0 = 134,  // their line-reveal overlays 134..139 (640 x 360)
  SPR_PLAYER0 = 140,        // player frames 140..142
  SPR_PLAYER_COUNTER = 143,
  SPR_MANDARA = 144,
  SPR_PLYSHOT = 145,
  SPR_DEBUG_TL = 149,  // debug box corners 149..152, centre 153
  SPR_DEBUG_TR = 150,
  SPR_DEBUG_BR = 151,
  SPR_DEBUG_BL = 152,
  SPR_DEBUG_CENTRE = 153,
};
