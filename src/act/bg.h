// Background layers, red-mode melt, the HUD and the state overlays.
#pragma once

void move_BG();
void darw_BG();
void draw_main();
void draw_red(int value, int x, int y);
void draw_clear();
void draw_end();
void debugdisp();
