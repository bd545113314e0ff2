// Direction and motion helpers of the play scene.
#pragma once

extern int func_return_x;  // result position of DirMove
extern int func_return_y;

void DirMove(int dir, int speed, int x, int y);
int FigDir(int x, int y);
int PointDir(int x1, int y1, int x2, int y2);
int EndDirAddDir(int target, int current, int step);
int Kinjiti(int x1, int y1, int x2, int y2);
int limit(int x, int y, int margin);
// Wraps a direction from -1024 upward into 0..1023.
int DirWrap(int dir);
