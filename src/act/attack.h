// The enemies' attack programs and their aim data.
#pragma once

extern int g_AimSpeedDiv;  // v: 2 outside red mode, 1 in red mode
extern int g_AimAvgX;      // the player's average motion over the last 30 frames
extern int g_AimAvgY;

// Once per enemy pass, before the pool is visited.
void prepare_enemy_aim();
// The lead aim of enemy[index] after its move (one funcRand(4) draw).
int enemy_lead_aim(int index);
// Runs the attack program of enemy[index]'s type for one fire tick; lead is its lead aim.
void enemy_attack(int index, int lead);
