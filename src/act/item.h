// Items: red, score and recharge items.
#pragma once

#include "act/collision.h"

void create_item(int type, int x, int y, int dir, int speed);
void move_item();
void darw_item();
void SetItemDamege(CollisionEntry self, CollisionEntry other);
