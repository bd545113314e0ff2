// Placeholder until this part is built.
#include "act/item.h"

void create_item(int, int, int, int, int) {}
void move_item() {}
void darw_item() {}
void SetItemDamege(CollisionEntry, CollisionEntry) {}
