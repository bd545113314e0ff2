// Player shots: straight 20 px per frame, used up on their first hit; a young
// normal shot that hits drops a recharge item.
#include "act/plyshot.h"

#include "act/dirmove.h"
#include "act/effect.h"
#include "act/item.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"

enum {
  PLYSHOT_MARGIN = 32,
  PLYSHOT_HIT_W = 3200,
  PLYSHOT_HIT_H = 1600,
  PLYSHOT_YOUNG_AGE = 14,  // hits up to this age drop a recharge item
};

// Fires one shot from the first free record, with its muzzle flash.
void create_plyshot(int type, int x, int y, int dir, int speed) {
  static const RecordBody kShot = {1, PLYSHOT_MARGIN, PLYSHOT_HIT_W, PLYSHOT_HIT_H};
  CharctarBuffer* s = launch_record(plyshot, PLYSHOT_MAX, x, y, dir, speed, kShot);
  if (!s) return;
  s->sub_type = type;
  create_effect(EFF_PLY_FLASH, x, y, 0, 0);
  AddSaveDate(SAVE_PLAYER_SHOT, 1);
}

// Moves every shot, drops those that left the field and registers the boxes;
// the live count feeds the player's volley limit.
void move_plyshot() {
  stage_info[SI_PLYSHOTS] = 0;
  for (int i = 0; i < PLYSHOT_MAX; ++i) {
    CharctarBuffer& s = plyshot[i];
    if (s.life <= 0) continue;
    stage_info[SI_PLYSHOTS]++;
    move_on_course(s);
    if (limit(s.x, s.y, s.margin)) {
      s.life = 0;
      record_freed(&s);
      AddSaveDate(SAVE_OUT_SHOT, 1);
    }
    set_collision(COL_PLYSHOT, i, s.x, s.y, s.hit_w, s.hit_h, 0, s.power);
    s.age++;
  }
}

// Both shot types share one picture.
void darw_plyshot() {
  for (int i = 0; i < PLYSHOT_MAX; ++i) {
    const CharctarBuffer& s = plyshot[i];
    if (s.life <= 0) continue;
    ObjSetEx(SPR_PLYSHOT, 6, s.x / 100, s.y / 100, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0,
             -1, -1);
  }
}

// A shot touching an enemy box; called once per box it overlaps.
void SetplyshotDamege(CollisionEntry self, CollisionEntry other) {
  CharctarBuffer mine = GetCollisionType_to_CharctarBuffer(self.type, self.index);
  CharctarBuffer theirs = GetCollisionType_to_CharctarBuffer(other.type, other.index);
  (void)mine;
  (void)theirs;
  if (self.index < 0 || self.index >= PLYSHOT_MAX) return;
  CharctarBuffer& s = plyshot[self.index];
  s.life -= other.power;
  if (s.life > 0) return;
  record_freed(&s);
  soundPlaySe(SE_HIT);
  create_effect(EFF_SPARK, s.x, s.y, 0, 0);
  if (s.age <= PLYSHOT_YOUNG_AGE && s.sub_type != SHOT_COUNTER) {
    create_item(ITEM_RECHARGE, s.x, s.y, 0, 0);
  }
}
