// Placeholder until this part is built.
#include "act/bg.h"

void move_BG() {}
void darw_BG() {}
void draw_main() {}
void draw_red(int, int, int) {}
void draw_clear() {}
void draw_end() {}
void debugdisp() {}
