// Items: tossed up where they appear, drifting left and falling, homing on a
// player who comes near, and picked up by touch.
#include "act/item.h"

#include "act/act.h"
#include "act/dirmove.h"
#include "act/effect.h"
#include "act/object.h"
#include "platform/function.h"
#include "platform/maths.h"

enum {
  ITEM_MARGIN = 128,
  ITEM_HIT = 3200,
  ITEM_TOSS = -400,  // initial vertical velocity, 1/100 px per frame
  ITEM_GRAVITY = 10,
  ITEM_HOME_AGE = 30,     // frames before an item may home
  ITEM_HOME_RANGE = 255,  // approximate px within which it starts homing
  ITEM_HOME_ACCEL = 400,
  ITEM_HOME_SPEED = 1600,
  TAG_ITEM = 7,
};
enum { ITEM_TOSSED = 0, ITEM_HOMING = 2, ITEM_FALLING = 3 };

// Every item type that is created moves; others would stay as created.
static bool item_moves(int type) {
  return type >= 1 && type <= 6;
}

// Takes the first free item record and gives it its toss to the left.
void create_item(int type, int x, int y, int dir, int speed) {
  static const RecordBody kItem = {0, ITEM_MARGIN, ITEM_HIT, ITEM_HIT};
  CharctarBuffer* rec = launch_record(item, ITEM_MAX, x, y, dir, speed, kItem);
  if (!rec) return;
  CharctarBuffer& it = *rec;
  it.type = type;
  if (item_moves(type)) {
    it.speed = 200 + funcRand(100);
    it.dir = 768;
    it.work_a = ITEM_TOSS;
  }
}

// Moves every item by its phase, registers its box and drops it once far outside.
void move_item() {
  const CharctarBuffer& p = player[0];
  for (int i = 0; i < ITEM_MAX; ++i) {
    CharctarBuffer& it = item[i];
    if (it.life <= 0) continue;
    move_on_course(it);
    if (item_moves(it.type)) {
      if (it.age >= ITEM_HOME_AGE &&
          Kinjiti(p.x / 100, p.y / 100, it.x / 100, it.y / 100) <= ITEM_HOME_RANGE)
        it.state = ITEM_HOMING;
      if (p.life == 0) it.state = ITEM_FALLING;
      switch (it.state) {
        case ITEM_TOSSED:
          it.y += it.work_a + ITEM_GRAVITY;
          it.work_a += ITEM_GRAVITY;
          break;
        case ITEM_HOMING:
          it.dir = FigDir(it.x, it.y);
          it.speed = it.speed < ITEM_HOME_SPEED - ITEM_HOME_ACCEL ? it.speed + ITEM_HOME_ACCEL
                                                                  : ITEM_HOME_SPEED;
          break;
        case ITEM_FALLING:
          it.dir = 512;
          it.speed = it.speed < ITEM_HOME_SPEED - ITEM_HOME_ACCEL ? it.speed + ITEM_HOME_ACCEL
                                                                  : ITEM_HOME_SPEED;
          break;
        default:
          break;
      }
    }
    set_collision(COL_ITEM, i, it.x, it.y, it.hit_w, it.hit_h, 1, it.power);
    if (limit(it.x, it.y, it.margin)) {
      it.life = 0;
      record_freed(&it);
    }
    it.age += 1;
  }
}

// Draws every item with its type's sprite.
void darw_item() {
  for (int i = 0; i < ITEM_MAX; ++i) {
    const CharctarBuffer& it = item[i];
    if (it.life <= 0) continue;
    int sprite = 0;
    if (it.type == ITEM_RED) sprite = 41;
    if (it.type == ITEM_SCORE) sprite = 42;
    if (it.type == ITEM_RECHARGE) sprite = 43;
    ObjSetEx(sprite, TAG_ITEM, it.x / 100, it.y / 100, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0,
             0, -1, -1);
  }
}

// The player picks an item up: red raises the gauge, score pays the gauge,
// recharge shortens the mandara cooldown.
void SetItemDamege(CollisionEntry self, CollisionEntry other) {
  CharctarBuffer me = GetCollisionType_to_CharctarBuffer(self.type, self.index);
  CharctarBuffer you = GetCollisionType_to_CharctarBuffer(other.type, other.index);
  (void)me;
  CharctarBuffer& it = item[self.index];
  if (it.life < 1) return;
  it.life = 0;
  record_freed(&it);
  switch (it.type) {
    case ITEM_RED:
      create_effect(EFF_RED_SPARK, you.x, you.y, 0, 0);
      diffic_red_add(stage_info[SI_RED_MODE] != 0 ? 5 : 2);
      break;
    case ITEM_SCORE:
      create_effect(EFF_SCORE_PLATE, you.x - 4000, you.y - 2000, 900, 200);
      AddScoer(0, g_Rank_Red);
      break;
    case ITEM_RECHARGE: {
      if (other.index < 0 || other.index >= PLAYER_MAX) break;
      CharctarBuffer& p = player[other.index];
      if (p.work_a >= 3) p.work_a = p.work_a - 2 > 2 ? p.work_a - 2 : 2;
      break;
    }
    default:
      break;
  }
}
