// Player shots.
#pragma once

#include "act/collision.h"

// Fires, moves and draws player shots, and settles their hits.
void create_plyshot(int type, int x, int y, int dir, int speed);
void move_plyshot();
void darw_plyshot();
void SetplyshotDamege(CollisionEntry self, CollisionEntry other);
