// The title scene: main menu, difficulty choice and the status display.
#include "scenes/title.h"

#include <cstdio>
#include <cstdlib>

#include "frame/setscene.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"

const char g_CreditLine[] = "(C) 2026 TESSAROON TEAM";

// Menu entries, top to bottom.
enum { MENU_GAME_START = 0, MENU_HOW_TO_PLAY = 1, MENU_CREDITS = 2, MENU_EXIT = 3 };
enum { LEVEL_LAST = 3 };  // ENDRESS; the difficulties run 0..3

static int mode;           // menu cursor
static int select_level;   // difficulty being chosen
static int playstat_disp;  // 1 while the status display is shown

static const char* const kMenuText[4] = {"GAME START", "HOW TO PLAY", "CREDITS", "EXIT"};
static const char* const kLevelText[4] = {"EASY", "NORMAL", "HARD", "ENDRESS"};

// One row of the status display: caption and the save slot whose value it shows.
struct StatusRow {
  int y;
  const char* caption;
  int slot;
};
static const StatusRow kStatusRows[] = {
    {10, "HI SCORE EASY", SAVE_HISCORE_EASY},
    {26, "HI SCORE NORMAL", SAVE_HISCORE_EASY + 1},
    {42, "HI SCORE HARD", SAVE_HISCORE_EASY + 2},
    {58, "HI SCORE ENDRESS", SAVE_HISCORE_EASY + 3},
    {74, "ENEMY BULLET", SAVE_ENEMY_BULLET},
    {90, "OUT BULLET", SAVE_OUT_BULLET},
    {106, "PLAYER SHOT", SAVE_PLAYER_SHOT},
    {122, "OUT SHOT", SAVE_OUT_SHOT},
    {138, "DEATH ENEMY", SAVE_DEATH_ENEMY},
    {154, "OUT ENEMY", SAVE_OUT_ENEMY},
    {170, "MISS", SAVE_MISS},
    {186, "CLEAR", SAVE_CLEAR},
    {202, "GAMEOVER", SAVE_GAMEOVER},
    {218, "MANDARA", SAVE_MANDARA},
};
enum { PLAY_TIME_Y = 234 };

// The scene each menu entry leads to.
static const int kMenuScene[4] = {SCENE_ACT, SCENE_OPTION, SCENE_CREDITS, SCENE_NONE};

// Entering always puts the cursor on GAME START and restarts the title music.
void title_init() {
  mode = MENU_GAME_START;
  select_level = GetSaveDate(SAVE_DIFFICULTY);
  playstat_disp = 0;
  soundPlayBgm(BGM_TITLE);
}

// The chosen difficulty is kept for the play scene; the music runs on into the next scene.
void title_relese() {
  SetSaveDate(SAVE_DIFFICULTY, select_level);
}

// The update step is only the keys.
void title_main() {
  title_keys();
}

// Up wins over down and left over right when both are pushed in one frame.
void title_keys() {
  if (IsPushKey(0, BTN_UP)) {
    soundPlaySe(SE_SELECT);
    mode = mode == MENU_GAME_START ? MENU_EXIT : mode - 1;
  } else if (IsPushKey(0, BTN_DOWN)) {
    soundPlaySe(SE_SELECT);
    mode = mode == MENU_EXIT ? MENU_GAME_START : mode + 1;
  }

  // A damaged slot 64 may hold any value; the wraps are tested before the step so it cannot
  // overflow.
  if (IsPushKey(0, BTN_LEFT)) {
    soundPlaySe(SE_SELECT);
    select_level = select_level <= 0 ? LEVEL_LAST : select_level - 1;
  } else if (IsPushKey(0, BTN_RIGHT)) {
    soundPlaySe(SE_SELECT);
    select_level = select_level >= LEVEL_LAST ? 0 : select_level + 1;
  }

  playstat_disp = IsPressKey(0, BTN_MANDARA) ? 1 : 0;

  if (IsPushOKKey()) SetScene(kMenuScene[mode]);
}

// Phase of the title's slow swell: 8 direction steps per frame, a 128-frame period.
static int SwellDir() {
  return (int)(((unsigned)GetIntCnt() * 8u) & 1023u);
}

// Sprite 21 column by column, each column shivering by its own random offset.
void DrawWobbleBackground() {
  const CharCode& c = g_CharCodeData[SPR_TITLE_BG];
  int amplitude = (funcSin(SwellDir()) * 10) >> 16;
  int spread = std::abs(amplitude / 2);
  int offsets[640];
  for (int x = 0; x < 640; ++x) {
    int offset = funcRand(amplitude) - spread;
    if (x < 300) offset /= 2;
    offsets[x] = offset;
  }
  BltColumns(c.sheet, 0, offsets, c.src_x, c.src_y, 640, c.height);
}

// The bobbing title logo; about one frame in sixty it flickers in a random colour.
static void DrawTitleLogo() {
  int y = 180 + ((funcSin(SwellDir()) * 4) >> 16);
  int r = 255, g = 255, b = 255;
  if (funcRand(60) == 0) {
    r = funcRand(255);
    g = funcRand(255);
    b = funcRand(255);
  }
  ObjSetEx(SPR_TITLE_LOGO, 200, 320, y, 1.0f, 1.0f, 0, r, g, b, 255, 0.0f, 0, 0, -1, -1);
}

// Frames of the play clock as milliseconds (16.6 per frame), kept inside the int range.
static int FramesToMillis(int frames) {
  float ms = (float)frames * 16.6f;
  if (ms >= 2147483647.0f) return 2147483647;
  if (ms <= -2147483648.0f) return -2147483647 - 1;
  return (int)ms;
}

// High scores, statistics and the total play time, over the picture and the menu.
static void DrawStatus() {
  for (const StatusRow& row : kStatusRows) {
    DarwFont(row.caption, 10, row.y, 0);
    DrawNumer(GetSaveDate(row.slot), 9, 320, row.y, 0, 0);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%d:%02d:%02d:%03d", GetSaveDate(SAVE_PLAY_HOURS),
                GetSaveDate(SAVE_PLAY_MINUTES), GetSaveDate(SAVE_PLAY_SECONDS),
                FramesToMillis(GetSaveDate(SAVE_PLAY_FRAMES)));
  DarwFont("PLAY TIME", 10, PLAY_TIME_Y, 0);
  DarwFont(text, 320, PLAY_TIME_Y, 0);
}

// Picture, logo, menu, difficulty, cursor, status rows while held, footer.
void title_drow() {
  ClearSecondary();
  DrawWobbleBackground();
  DrawTitleLogo();
  for (int i = 0; i < 4; ++i) DarwFont(kMenuText[i], 220, 250 + 16 * i, 0);
  if (select_level >= 0 && select_level <= LEVEL_LAST) {
    DarwFont(kLevelText[select_level], 520, 250, 1);
  }
  DarwFont("-", 200, 250 + 16 * mode, 0);
  if (playstat_disp == 1) DrawStatus();
  DarwFont("PRESS 2 BUTTON TO STATUS DISPLAY", 320, 328, 1);
  DarwFont(g_CreditLine, 320, 344, 1);
}
