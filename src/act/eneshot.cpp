// Enemy shots: the bullet primitives the attack programs fire with, the
// straight-line pass with the bullet clear, and the shots' drawing.
#include "act/eneshot.h"

#include "act/dirmove.h"
#include "act/effect.h"
#include "act/item.h"
#include "act/object.h"
#include "platform/function.h"
#include "save/gameflag.h"

int Bullet_ClaerTimer = 0;
int Bullet_ClaerItem = 0;

enum {
  ENESHOT_MARGIN = 32,
  ENESHOT_HIT = 800,
  SPRITE_ENESHOT = 38,
  SPRITE_ENESHOT_RED = 39,
  TAG_ENESHOT = 8,
};

// A fan direction wrapped the way every direction of the game is wrapped: one
// turn added to a negative value, then the truncating remainder. Worked in 64
// bits so that no argument combination can overflow.
static int fan_wrap(long long dir) {
  if (dir < 0) dir += 1024;
  return static_cast<int>(dir % 1024);
}

// The direction of shot i of a fan of count shots step apart, centred on dir.
static int fan_dir(int dir, int count, int step, int i) {
  long long h = count / 2;
  long long first = static_cast<long long>(dir) - static_cast<long long>(step) * h;
  if (count % 2 == 0) first += step / 2;
  return fan_wrap(first + static_cast<long long>(i) * step);
}

// Takes the first free shot record; a full pool creates nothing and counts nothing.
void create_eneshot(int type, int x, int y, int dir, int speed) {
  static const RecordBody kShot = {1, ENESHOT_MARGIN, ENESHOT_HIT, ENESHOT_HIT};
  CharctarBuffer* s = launch_record(eneshot, ENESHOT_MAX, x, y, dir, speed, kShot);
  if (!s) return;
  s->type = type;
  create_effect(EFF_ENE_FLASH, x, y, 0, 0);
  AddSaveDate(SAVE_ENEMY_BULLET, 1);
}

// One shot.
void Bullet(int type, int x, int y, int dir, int speed) {
  create_eneshot(type, x, y, dir, speed);
}

// A column of count shots along one direction, each step faster than the last.
void BulletTat(int type, int x, int y, int dir, int speed, int count, int step) {
  for (int i = 0; i < count; ++i) {
    long long s = static_cast<long long>(speed) + static_cast<long long>(i) * step;
    create_eneshot(type, x, y, dir, static_cast<int>(s));
  }
}

// A fan of count shots step apart, symmetric about dir.
void BulletWay(int type, int x, int y, int dir, int speed, int count, int step) {
  for (int i = 0; i < count; ++i) create_eneshot(type, x, y, fan_dir(dir, count, step, i), speed);
}

// A fan of columns: each fan direction carries a column of count2 shots.
void BulletWayTat(int type, int x, int y, int dir, int speed, int count, int step, int count2,
                  int step2) {
  for (int i = 0; i < count; ++i)
    BulletTat(type, x, y, fan_dir(dir, count, step, i), speed, count2, step2);
}

// Cancels every enemy shot for the next timer passes, turning each into item_type.
void BulletClaer(int timer, int item_type) {
  Bullet_ClaerTimer = timer;
  Bullet_ClaerItem = item_type;
}

// Moves every shot, applies a running bullet clear, drops shots that left the
// field and registers a box for each shot that was live when its turn began.
void move_eneshot() {
  stage_info[SI_ENESHOTS] = 0;
  for (int i = 0; i < ENESHOT_MAX; ++i) {
    CharctarBuffer& s = eneshot[i];
    if (s.life <= 0) continue;
    stage_info[SI_ENESHOTS] += 1;
    s.age += 1;
    move_on_course(s);
    if (Bullet_ClaerTimer > 0) {
      s.life = 0;
      record_freed(&s);
      create_effect(EFF_CANCEL, s.x, s.y, s.dir, s.speed);
      if (Bullet_ClaerItem != 0) create_item(Bullet_ClaerItem, s.x, s.y, 0, 0);
    }
    if (limit(s.x, s.y, s.margin)) {
      s.life = 0;
      record_freed(&s);
      AddSaveDate(SAVE_OUT_BULLET, 1);
    }
    // A shot removed just now still touches the player in this frame.
    set_collision(COL_ENESHOT, i, s.x, s.y, s.hit_w, s.hit_h, 0, s.power);
  }
  if (Bullet_ClaerTimer > 0) {
    Bullet_ClaerTimer -= 1;
    if (Bullet_ClaerTimer == 0) Bullet_ClaerItem = 0;
  }
}

// Every enemy shot looks the same; red mode switches all of them to the red sprite.
void darw_eneshot() {
  int sprite = stage_info[SI_RED_MODE] != 0 ? SPRITE_ENESHOT_RED : SPRITE_ENESHOT;
  for (int i = 0; i < ENESHOT_MAX; ++i) {
    const CharctarBuffer& s = eneshot[i];
    if (s.life <= 0) continue;
    ObjSetEx(sprite, TAG_ENESHOT, s.x / 100, s.y / 100, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0,
             0, -1, -1);
  }
}

// A shot that touches the player is used up, whether or not it was still live.
void SeteneshotDamege(CollisionEntry self, CollisionEntry other) {
  CharctarBuffer me = GetCollisionType_to_CharctarBuffer(self.type, self.index);
  CharctarBuffer you = GetCollisionType_to_CharctarBuffer(other.type, other.index);
  (void)me;
  (void)you;
  CharctarBuffer& s = eneshot[self.index];
  s.life -= other.power;
  if (s.life <= 0) record_freed(&s);
}
