// Direction and motion helpers of the play scene.
#pragma once

extern int func_return_x;  // result position of DirMove
extern int func_return_y;

void DirMove(int dir, int speed, int x, int y);
// Moves a record one step along its course (its dir at its speed) by DirMove.
struct CharctarBuffer;
void move_on_course(CharctarBuffer& r);
int FigDir(int x, int y);
int PointDir(int x1, int y1, int x2, int y2);
int EndDirAddDir(int target, int current, int step);
int Kinjiti(int x1, int y1, int x2, int y2);
int limit(int x, int y, int margin);
// Wraps a direction from -1024 upward into 0..1023.
int DirWrap(int dir);

// (value * fixed) >> 16 with the product wrapped to 32 bits as two's complement
// and the shift arithmetic (rounding toward minus infinity), without undefined behaviour.
int MulShift16(int value, int fixed);
// a + b and a - b wrapped to 32 bits as two's complement.
int WrapAdd(int a, int b);
int WrapSub(int a, int b);
