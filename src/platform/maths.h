// Integer trigonometry over constant tables, distance and random numbers.
// Directions are 0..1023 per turn, 0 up, 256 right (clockwise on screen);
// sines and cosines are 16.16 fixed point.
#pragma once

#include <cstdint>

extern const uint16_t SinTable[1026];
extern const uint16_t AtanTable[1040];

int MOTsin(uint16_t angle);
int MOTcos(uint16_t angle);
int MOTatanSub(int a, int b);
int MOTatan(int a, int b);

int funcSin(int dir);
int funcCos(int dir);  // the negated cosine, so that direction 0 moves up
int funcTan2(int dx, int dy);
int funcRand(int n);
int getKyori(int dx, int dy);

// The generator behind funcRand starts from the same state in every run; tests
// and replays read and restore that state to repeat a game exactly.
uint32_t funcRandGetState();
void funcRandSetState(uint32_t state);
