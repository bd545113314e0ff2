// Placeholder until this part is built.
#include "act/plyshot.h"

void create_plyshot(int, int, int, int, int) {}
void move_plyshot() {}
void darw_plyshot() {}
void SetplyshotDamege(CollisionEntry, CollisionEntry) {}
