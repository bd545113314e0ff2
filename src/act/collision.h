// The per-frame collision table and the pair pass.
#pragma once

#include "act/object.h"

enum { COLLISION_MAX = 2048 };
enum COLTYPE { COL_PLAYER = 1, COL_PLYSHOT = 2, COL_ENEMY = 3, COL_ENESHOT = 4, COL_ITEM = 5 };

struct CollisionEntry {
  int used;   // above 0: in use
  int type;   // COLTYPE of the owner
  int index;  // owner's index in its pool
  int x, y;   // box centre, 1/100 px
  int w, h;   // box size, 1/100 px
  int flag;   // enemy entries: 1 = this box does not hurt the player
  int power;  // damage the owner deals
};

extern CollisionEntry collision[COLLISION_MAX];

void set_collision(int type, int index, int x, int y, int w, int h, int flag, int power);
void move_delete_collision();
void move_collision();
// A copy of the record a table entry names; unknown kinds and indices give
// zeros. Inline: the handlers call it for both parties and read few fields,
// often none, so most of the copy need not be made.
inline CharctarBuffer GetCollisionType_to_CharctarBuffer(int type, int index) {
  CharctarBuffer none = {};
  if (index < 0) return none;
  switch (type) {
    case COL_PLAYER:
      return index < PLAYER_MAX ? player[index] : none;
    case COL_PLYSHOT:
      return index < PLYSHOT_MAX ? plyshot[index] : none;
    case COL_ENEMY:
      return index < ENEMY_MAX ? enemy[index] : none;
    case COL_ENESHOT:
      return index < ENESHOT_MAX ? eneshot[index] : none;
    case COL_ITEM:
      return index < ITEM_MAX ? item[index] : none;
    default:
      return none;
  }
}
void darw_collision();

// Zeroes every word of the table (game start).
void clear_collision();
// A damage handler as the pair pass calls it: receiving party first.
typedef void (*CollisionDamegeFn)(CollisionEntry self, CollisionEntry other);
// The pair pass with each handler call routed through call(fn, self, other);
// move_collision is this pass with call running fn(self, other).
void move_collision_pass(void (*call)(CollisionDamegeFn fn, CollisionEntry self,
                                      CollisionEntry other));
// The pair pass tests several boxes at a time where the processor can (on,
// the default), else one at a time; the calls are the same either way.
void SetCollisionSimd(bool on);
// Strict overlap of two boxes (touching edges do not overlap).
int collision_overlap(const CollisionEntry& a, const CollisionEntry& b);
