// Placeholder until this part is built.
#include "act/dirmove.h"

int func_return_x{};
int func_return_y{};
void DirMove(int, int, int, int) {}
int FigDir(int, int) { return {}; }
int PointDir(int, int, int, int) { return {}; }
int EndDirAddDir(int, int, int) { return {}; }
int Kinjiti(int, int, int, int) { return {}; }
int limit(int, int, int) { return {}; }
int DirWrap(int) { return {}; }
