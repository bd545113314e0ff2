// The play scene: game start, the per-frame order of every pass, the wave
// progression, pause, game over and clear, and the rules of time, score,
// red gauge, rank, screen shake and hit stop.
#include "act/act.h"

#include <climits>

#include "act/bg.h"
#include "act/collision.h"
#include "act/effect.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/item.h"
#include "act/object.h"
#include "act/player.h"
#include "act/playstate.h"
#include "act/plyshot.h"
#include "act/stage.h"
#include "frame/focus.h"
#include "frame/setscene.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"

int scene = 0;
int g_Rank = 0;
int g_Rank_Red = 0;
int g_Shake = 0;
int g_HitStop = 0;
int g_menu = 0;

enum {
  END_FRAMES = 180,  // length of the game-over and clear sequences
  LAST_STAGE = 5,    // stage index once the last stage's waves are all out
  WAVE_DELAY = 3,
  RED_CAP_EASY = 40,
  RED_CAP = 100,
  RED_FLOOR_HARD = 40,
};

static int Difficulty() {
  return GetSaveDate(SAVE_DIFFICULTY);
}

// The field as play and its end move it: the rank, the backdrop, the player
// while the game is still played, everything that flies, then the hits.
static void move_field(bool playing) {
  diffic();
  move_BG();
  if (playing) move_player(0);
  move_plyshot();
  move_enemy();
  move_eneshot();
  move_effect();
  move_item();
  move_collision();
}

// Starts (or restarts) a game: every pool and counter empty, wave 0 of stage 0 queued.
void act_init() {
  clear_play_state();
  scene = ACT_START;
  soundStopSeAll();
  // Stage, wave and lap start at 0.
  stage_info[SI_NEXT_WAVE] = 1;
  create_enemy_attach(0, 0);
  create_player(0);
}

// The logic frame.
void act_main() {
  act_keys();
}

// Shake, hit stop, collision reset, then the sub-state's logic.
void act_keys() {
  // The counters run on below 0 (0 or less means off), but never wrap.
  if (g_Shake > INT_MIN) g_Shake--;
  const int n = g_Shake;
  if (n > 0) {
    const int r1 = funcRand(n);
    const int r2 = funcRand(n);
    BltOffset(r1 - n / 2, r2 - n / 2);
  } else {
    BltOffset(0, 0);
  }
  if (g_HitStop > INT_MIN) g_HitStop--;
  if (g_HitStop > 0) return;
  // A loss of focus pauses only a running game; one during a hit stop waits
  // for its end.
  if (scene != ACT_MAIN) ForgetFocusLoss();

  move_delete_collision();
  // The passes below may change the state; the frame runs the list of the
  // state it started in.
  const int state = scene;
  switch (state) {
    case ACT_START:
      move_start();
      break;
    case ACT_MAIN:
    case ACT_CLEAR:
      move_field(true);
      if (state == ACT_CLEAR) {
        move_clear();
      } else {
        move_main();
      }
      break;
    case ACT_END:
      move_field(false);
      move_end();
      break;
    case ACT_PAUSE:
      move_pause();
      break;
    default:
      break;
  }
}

// The drawing frame: scene, HUD, then the state's overlay.
void act_draw() {
  BeginBandedDraw();
  ClearSecondary();
  if (scene >= ACT_START && scene <= ACT_PAUSE) {
    darw_BG();
    darw_enemy();
    darw_item();
    darw_effect();
    darw_player(0);
    darw_plyshot();
    darw_eneshot();
    darw_collision();
    draw_main();
    if (scene == ACT_CLEAR) draw_clear();
    if (scene == ACT_END) draw_end();
    if (scene == ACT_PAUSE) draw_pause();
  }
  debugdisp();
  EndBandedDraw();
}

// Leaving the scene: no shake offset may outlive it. When the program is
// quitting, the game's score so far counts toward the high score, so an
// ENDRESS run or a game ended with Escape, the close button or a
// termination signal keeps it in the settings saved next.
void act_relese() {
  BltOffset(0, 0);
  if (g_scene_req == SCENE_NONE) Save_hiscore();
}

void set_Shake(int frames) {
  g_Shake = frames;
}
void set_HitStop(int frames) {
  g_HitStop = frames;
}

// Rank grows with the stage and the lap; enemies fire faster by it.
void diffic() {
  g_Rank = 100 + 15 * stage_info[SI_STAGE] + 5 * stage_info[SI_LAP];
}

// Raises the red gauge up to its cap (40 on EASY, else 100).
void diffic_red_add(int n) {
  const int cap = Difficulty() == DIFF_EASY ? RED_CAP_EASY : RED_CAP;
  const long long v = static_cast<long long>(g_Rank_Red) + n;
  g_Rank_Red = v < cap ? static_cast<int>(v) : cap;
}

// Lowers the red gauge down to its floor (40 on HARD, else 0).
void diffic_red_dec(int n) {
  const int floor = Difficulty() == DIFF_HARD ? RED_FLOOR_HARD : 0;
  const long long v = static_cast<long long>(g_Rank_Red) - n;
  g_Rank_Red = v > floor ? static_cast<int>(v) : floor;
}

// Adds points to the player's score (held at the integer limits, never wrapped).
void AddScoer(int index, int points) {
  if (index < 0 || index >= PLAYER_MAX) return;
  const long long v = static_cast<long long>(player[index].score) + points;
  player[index].score = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

// Keeps the best score of the current difficulty.
void Save_hiscore() {
  const int d = Difficulty();
  if (d < DIFF_EASY || d > DIFF_ENDRESS) return;
  const int slot = SAVE_HISCORE_EASY + d;
  if (player[0].score > GetSaveDate(slot)) SetSaveDate(slot, player[0].score);
}

// The start state lasts one frame.
void move_start() {
  scene = ACT_MAIN;
}

// Freezes the current backdrop into the work surface and starts the red music.
static void StartRedMode() {
  SwapToSecondary(SLOT_WORK);
  BltOffset(0, 0);
  darw_BG();
  SwapToSecondary(SLOT_WORK);
  const int r = funcRand(2);
  soundPlayBgm(r == 0 ? BGM_RED1 : BGM_RED2);
  stage_info[SI_RED_MODE] = 1;
}

// Wave progression, the clear check and the pause button.
void move_main() {
  if (stage_info[SI_WAVE_DELAY] > 0) stage_info[SI_WAVE_DELAY]--;
  if (stage_info[SI_ENEMIES] == 0 && stage_info[SI_WAVE_DELAY] == 0) {
    stage_info[SI_NEXT_WAVE] = 1;
  }
  const int diff = Difficulty();
  if (stage_info[SI_STAGE] == LAST_STAGE) {
    if (diff >= DIFF_EASY && diff <= DIFF_HARD) {
      stage_info[SI_NEXT_WAVE] = 0;
      if (stage_info[SI_BOSS_ACTIVE] == 0) {
        stage_info[SI_END_TIMER] = 0;
        scene = ACT_CLEAR;
        AddSaveDate(SAVE_CLEAR, 1);
      }
    } else if (diff == DIFF_ENDRESS) {
      stage_info[SI_LAP]++;
      stage_info[SI_NEXT_WAVE] = 1;
      stage_info[SI_STAGE] = 0;
      stage_info[SI_WAVE] = 0;
      create_enemy_attach(0, 0);
    }
  }
  if (stage_info[SI_NEXT_WAVE] == 1 && stage_info[SI_BOSS_ACTIVE] == 0) {
    if (stage_info[SI_STAGE] == 1 && stage_info[SI_WAVE] == 0 && stage_info[SI_RED_MODE] == 0 &&
        diff >= DIFF_NORMAL && diff <= DIFF_ENDRESS) {
      StartRedMode();
    }
    stage_info[SI_WAVE_DELAY] = WAVE_DELAY;
    stage_info[SI_NEXT_WAVE] = 0;
    spawn_enemy_attach();
    stage_info[SI_WAVE]++;
    if (stage_info[SI_WAVE] > 4) {
      stage_info[SI_WAVE] = 0;
      if (stage_info[SI_STAGE] < LAST_STAGE) stage_info[SI_STAGE]++;
    }
    create_enemy_attach(stage_info[SI_STAGE], stage_info[SI_WAVE]);
  }
  if (IsPushKey(0, BTN_PAUSE) || TakeFocusLoss()) {
    g_menu = 0;
    scene = ACT_PAUSE;
  }
}

// The clear sequence: after 180 frames the ending takes over.
void move_clear() {
  if (stage_info[SI_END_TIMER] + 1 > END_FRAMES) {
    stage_info[SI_END_TIMER] = END_FRAMES;
    SetScene(SCENE_ENDING);
    Save_hiscore();
    return;
  }
  stage_info[SI_END_TIMER]++;
}

// The game-over sequence: after 180 frames the music stops and the title returns.
void move_end() {
  stage_info[SI_END_TIMER]++;
  if (stage_info[SI_END_TIMER] > END_FRAMES) {
    soundStopBgm(0);
    stage_info[SI_END_TIMER] = END_FRAMES;
    SetScene(SCENE_TITLE);
    Save_hiscore();
  }
}

// The pause menu: RESUME, RESTART, RETURN TO TITLE.
void move_pause() {
  if (IsPushKey(0, BTN_UP)) {
    soundPlaySe(SE_SELECT);
    g_menu = g_menu <= 0 ? 2 : g_menu - 1;
  }
  if (IsPushKey(0, BTN_DOWN)) {
    soundPlaySe(SE_SELECT);
    g_menu = g_menu >= 2 ? 0 : g_menu + 1;
  }
  if (IsPushKey(0, BTN_SHOT)) {
    switch (g_menu) {
      case 0:
        scene = ACT_MAIN;
        break;
      case 1:
        soundPlayBgm(BGM_TITLE);
        act_init();
        break;
      case 2:
        SetScene(SCENE_TITLE);
        break;
      default:
        break;
    }
  }
  if (IsPushKey(0, BTN_FOCUS)) scene = ACT_MAIN;
  if (IsPushKey(0, BTN_PAUSE)) scene = ACT_MAIN;
}

// The pause menu with its cursor.
void draw_pause() {
  DarwFont("PAUSE", 320, 140, 1);
  DarwFont("RESUME", 240, 176, 0);
  DarwFont("RESTART", 240, 192, 0);
  DarwFont("RETURN TO TITLE", 240, 208, 0);
  DarwFont("-", 220, 176 + 16 * g_menu, 0);
}
