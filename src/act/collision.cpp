// Placeholder until this part is built.
#include "act/collision.h"

CollisionEntry collision[COLLISION_MAX]{};
void set_collision(int, int, int, int, int, int, int, int) {}
void move_delete_collision() {}
void move_collision() {}
CharctarBuffer GetCollisionType_to_CharctarBuffer(int, int) { return {}; }
void darw_collision() {}
