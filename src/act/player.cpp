// Placeholder until this part is built.
#include "act/player.h"

void create_player(int) {}
void move_player(int) {}
void SetplayerDamege(CollisionEntry, CollisionEntry) {}
void darw_player(int) {}
