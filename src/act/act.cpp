// Placeholder until this part is built.
#include "act/act.h"

int scene{};
int g_Rank{};
int g_Rank_Red{};
int g_Shake{};
int g_HitStop{};
int g_menu{};
void act_init() {}
void act_main() {}
void act_keys() {}
void act_draw() {}
void act_relese() {}
void set_Shake(int) {}
void set_HitStop(int) {}
void diffic() {}
void diffic_red_add(int) {}
void diffic_red_dec(int) {}
void AddScoer(int, int) {}
void Save_hiscore() {}
void move_start() {}
void move_main() {}
void move_clear() {}
void move_end() {}
void move_pause() {}
void draw_pause() {}
