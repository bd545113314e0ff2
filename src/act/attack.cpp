// Placeholder until this part is built.
#include "act/attack.h"

int g_AimSpeedDiv{};
int g_AimAvgX{};
int g_AimAvgY{};
void prepare_enemy_aim() {}
int enemy_lead_aim(int) { return {}; }
void enemy_attack(int, int) {}
