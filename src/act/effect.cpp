// Placeholder until this part is built.
#include "act/effect.h"

int g_ScoerPlateInter{};
void create_effect(int, int, int, int, int) {}
void move_effect() {}
void darw_effect() {}
