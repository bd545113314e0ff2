// The one record of every play-scene object, its fixed pools, the play-field
// geometry and the game counters that the play-scene parts share.
#pragma once

struct CharctarBuffer {
  int life;   // in use while above 0; player: clock in seconds; enemy: hit points
  int x, y;   // centre, 1/100 px
  int speed;  // 1/100 px per frame along dir
  int dir;    // 0..1023
  int spare5;
  int anim;  // effect animation frame
  int anim_max;
  int anim_count;
  int anim_wait;  // an animation frame lasts anim_wait + 1 frames
  int type;       // kind within the pool
  int spare11;
  int age;           // frames since creation
  int muteki;        // invincibility frames left
  int attack_time;   // enemy: frames left in which it may fire
  int power;         // damage dealt to the other party
  int margin;        // removed once more than this many px outside the map
  int hit_w, hit_h;  // collision box, 1/100 px
  int spare19;
  int focus;       // player: focus mode on
  int focus_hold;  // player: frames the focus button has been held (max 8)
  int spare22;
  int state;               // enemy: 1 once inside the field; item: movement phase
  int delay;               // enemy: frames of dormancy
  int target_x, target_y;  // enemy wander target
  int score;               // player: the score; enemy: points when destroyed
  int sub_type;            // enemy: movement pattern; player shot: shot type
  int move_step;           // enemy movement phase
  int work_a;  // player: mandara cooldown; enemy: pattern step; effect: plate target; item:
               // vertical velocity
  int work_b;  // player: mandara active; effect: number a plate shows
  int work_c;  // player: counter-shot time
  int spare33, spare34, spare35, spare36, spare37, spare38, spare39;
  int burst_len;      // shots per trigger
  int shot_interval;  // frames between shots
  int shot_wait;      // countdown to the next shot
  int burst_left;     // shots still to fire
  int burst_more;     // player: records a volley needs; enemy: bursts still allowed
  int burst_done;     // bursts started
  int spare46;
};
static_assert(sizeof(CharctarBuffer) == 47 * 4, "the object record is 47 32-bit fields");

enum {
  PLAYER_MAX = 2,
  ENEMY_MAX = 128,
  ENESHOT_MAX = 1024,
  PLYSHOT_MAX = 160,
  EFFECT_MAX = 1024,
  ITEM_MAX = 1024,
  SAKIYOMI_NUM = 30,
  STAGE_INFO_NUM = 14,
};

extern CharctarBuffer player[PLAYER_MAX];
extern CharctarBuffer enemy[ENEMY_MAX];
extern CharctarBuffer eneshot[ENESHOT_MAX];
extern CharctarBuffer plyshot[PLYSHOT_MAX];
extern CharctarBuffer effect[EFFECT_MAX];
extern CharctarBuffer item[ITEM_MAX];

// The player's movement (dx, dy) of each of the last 30 logic frames, newest first.
extern int sakiyomi[SAKIYOMI_NUM][2];
// Per screen column: [1] is how far (px) that column of the frozen background has dropped.
extern int bg_change_scroll[640][2];

// Game counters.
enum STAGE_INFO {
  SI_STAGE = 0,     // stage index 0..4; 5 = last stage's waves all spawned
  SI_WAVE = 1,      // wave index within the stage
  SI_LAP = 2,       // ENDRESS laps completed
  SI_BG_FRAME = 3,  // background frame counter
  SI_ENEMIES = 4,   // live enemies (dormant included)
  SI_SPARE5 = 5,
  SI_ENESHOTS = 6,   // live enemy shots
  SI_PLYSHOTS = 7,   // live player shots
  SI_NEXT_WAVE = 8,  // 1: spawn the next wave as soon as allowed
  SI_WAVE_DELAY = 9,
  SI_BOSS_ACTIVE = 10,  // an active mid-boss or boss exists
  SI_END_TIMER = 11,    // clear / game-over timer 0..180
  SI_HUD_OFFSET = 12,   // 0..40 px
  SI_RED_MODE = 13,
};
extern int stage_info[STAGE_INFO_NUM];

// Kinds within the pools.
enum ENEMY_NUM {
  ENEMY_SMALL1 = 1,
  ENEMY_SMALL2 = 2,
  ENEMY_SMALL3 = 3,
  ENEMY_MID1 = 4,
  ENEMY_MID2 = 5,
  ENEMY_BOSS1 = 6,
  ENEMY_BOSS2 = 7,
  ENEMY_BOSS3 = 8,
  ENEMY_BOSS4 = 9,
  ENEMY_BOSS5 = 10,
};
enum SHOT_TYPE { SHOT_NORMAL = 1, SHOT_COUNTER = 3 };
enum ITEM_NUM { ITEM_RED = 1, ITEM_SCORE = 2, ITEM_RECHARGE = 4 };
enum EFFECT_NUM {
  EFF_PLY_FLASH = 0,
  EFF_ENE_FLASH = 1,
  EFF_SPARK = 2,
  EFF_SHARD = 3,
  EFF_EXPLODE_S = 4,
  EFF_EXPLODE_L = 5,
  EFF_BURST_A = 6,
  EFF_BURST_B = 7,
  EFF_CANCEL = 8,
  EFF_UNUSED9 = 9,
  EFF_BOSS_SMOKE = 10,
  EFF_SMOKE = 11,
  EFF_PLUS10 = 12,
  EFF_PLUS20 = 13,
  EFF_MINUS40 = 14,
  EFF_SCORE_PLATE = 15,
  EFF_RED_SPARK = 16,
};
enum ENE_MOVETYPE {
  MOVE_NONE = 0,
  MOVE_TURN_RIGHT = 1,
  MOVE_TURN_LEFT = 2,
  MOVE_HOMING = 3,
  MOVE_BRAKE_GO = 4,
  MOVE_STOP = 5,
  MOVE_WANDER = 6,
  MOVE_CREEP = 7
};

// Takes the first record of a pool whose life is 0 or less and clears it;
// null when every record is in use (the creation is then dropped).
// For the game's own pools the search starts at the lowest record that can
// be free: every place that ends a record's life tells record_freed, and
// whatever rewrites whole pools (act_init, snapshots) calls
// reset_record_hints.
CharctarBuffer* new_record(CharctarBuffer* pool, int count);
// What a moving record starts with besides its place and course: its
// strength, how far past the screen it lives on, and its hit box.
struct RecordBody {
  int power, margin, hit_w, hit_h;
};
// The first free record of a pool (as new_record), alive at (x, y), heading
// dir at speed, with body b; null when the pool is full.
CharctarBuffer* launch_record(CharctarBuffer* pool, int count, int x, int y, int dir, int speed,
                              const RecordBody& b);
// A record's life may have dropped to 0 or below.
void record_freed(const CharctarBuffer* rec);
// Any record of any pool may be free.
void reset_record_hints();
// Checking mode (the tests switch it on): new_record also searches every
// pool from its start, takes that answer, and counts the searches where the
// shortcut would have given another record.
extern bool g_CheckRecordHints;
extern int g_RecordHintMisses;

int getScreenWidth();
int getScreenHeight();
int getMapWidth();
int getMapHeight();
