// Placeholder until this part is built.
#include "act/enemy.h"

void create_enemy(int, int, int, int, int, int, int) {}
void move_enemy() {}
void darw_enemy() {}
void SetEnemyDamege(CollisionEntry, CollisionEntry) {}
