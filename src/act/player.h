// The player: record 0 of the player pool; its life is the game clock.
#pragma once

#include "act/collision.h"

void create_player(int index);
void move_player(int index);
void SetplayerDamege(CollisionEntry self, CollisionEntry other);
void darw_player(int index);
