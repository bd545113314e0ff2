// Visual effects: flashes, sparks, explosions, time pop-ups, score plates.
#pragma once

extern int g_ScoerPlateInter;  // frames before another score plate may appear

void create_effect(int type, int x, int y, int dir, int speed);
void move_effect();
void darw_effect();
