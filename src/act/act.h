// The play scene: entry, sub-states, the per-frame order of all passes, the
// wave progression, and the rules of time, score, red gauge, rank, shake and hit stop.
#pragma once

enum ACT_STATE { ACT_START = 1, ACT_MAIN = 2, ACT_CLEAR = 3, ACT_END = 4, ACT_PAUSE = 5 };
enum DIFFICULTY { DIFF_EASY = 0, DIFF_NORMAL = 1, DIFF_HARD = 2, DIFF_ENDRESS = 3 };

extern int scene;  // the play scene's sub-state (ACT_STATE)
extern int g_Rank;
extern int g_Rank_Red;  // the red gauge 0..100
extern int g_Shake;
extern int g_HitStop;
extern int g_menu;  // pause menu cursor 0..2

// Scene hooks.
void act_init();
void act_main();
void act_keys();
void act_draw();
void act_relese();

void set_Shake(int frames);
void set_HitStop(int frames);
void diffic();
void diffic_red_add(int n);
void diffic_red_dec(int n);
void AddScoer(int index, int points);
void Save_hiscore();

void move_start();
void move_main();
void move_clear();
void move_end();
void move_pause();
void draw_pause();
