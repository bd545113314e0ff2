// Enemies: creation, movement patterns, firing schedule, damage and destruction.
#pragma once

#include "act/collision.h"

void create_enemy(int type, int x, int y, int dir, int speed, int delay, int sub_type);
void move_enemy();
void darw_enemy();
void SetEnemyDamege(CollisionEntry self, CollisionEntry other);
