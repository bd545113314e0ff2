// Enemies: creation by type and class, the movement patterns, the firing
// schedule, damage, and the explosion and rewards of destruction.
#include "act/enemy.h"

#include "act/act.h"
#include "act/attack.h"
#include "act/dirmove.h"
#include "act/effect.h"
#include "act/eneshot.h"
#include "act/item.h"
#include "act/object.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"

enum ENEMY_CLASS { CLASS_NONE, CLASS_SMALL, CLASS_MID, CLASS_BOSS };

enum {
  ENEMY_MARGIN = 64,
  ENEMY_MUTEKI = 10,
  ENEMY_POWER = 100,
  MIN_SHOT_WAIT = 2,
  TAG_ENEMY = 4,
};

// Small enemies 1..3, mid-bosses 4..5, bosses 6..10.
static int enemy_class(int type) {
  if (type >= 1 && type <= 3) return CLASS_SMALL;
  if (type >= 4 && type <= 5) return CLASS_MID;
  if (type >= 6 && type <= 10) return CLASS_BOSS;
  return CLASS_NONE;
}

// Box sizes of the five bosses, types 6..10.
static const int kBossBox[5][2] = {
    {6400, 9600}, {7800, 7800}, {6400, 4000}, {6400, 7600}, {4000, 6400},
};
// Sprite of each enemy type 0..10 (0: not drawn).
static const int kEnemySprite[11] = {0, 44, 45, 46, 47, 48, 34, 33, 32, 36, 35};

// Takes the first free enemy record and gives it its type's values.
void create_enemy(int type, int x, int y, int dir, int speed, int delay, int sub_type) {
  CharctarBuffer* rec = new_record(enemy, ENEMY_MAX);
  if (!rec) return;
  CharctarBuffer& e = *rec;
  e.type = type;
  e.x = x;
  e.y = y;
  e.dir = dir;
  e.speed = speed;
  e.delay = delay;
  e.sub_type = sub_type;
  e.power = ENEMY_POWER;
  e.margin = ENEMY_MARGIN;
  e.muteki = ENEMY_MUTEKI;
  switch (enemy_class(type)) {
    case CLASS_SMALL:
    case CLASS_NONE:
      e.life = 10;
      e.score = enemy_class(type) == CLASS_SMALL ? 3 : 0;
      e.hit_w = 2400;
      e.hit_h = 2400;
      e.attack_time = 600;
      e.burst_len = 100;
      e.burst_left = 100;
      e.shot_interval = type == 1 ? 230 : type == 2 ? 330 : type == 3 ? 280 : 200;
      e.shot_wait = 8;
      break;
    case CLASS_MID:
    case CLASS_BOSS:
      e.life = enemy_class(type) == CLASS_MID ? 80 : 200;
      e.score = enemy_class(type) == CLASS_MID ? 10 : 30;
      e.hit_w = 3200;
      e.hit_h = 3200;
      if (enemy_class(type) == CLASS_BOSS) {
        e.hit_w = kBossBox[type - 6][0];
        e.hit_h = kBossBox[type - 6][1];
      }
      e.attack_time = 36000;
      e.burst_len = 200;
      e.burst_left = 200;
      e.shot_interval = 8;
      e.shot_wait = 40;
      e.burst_more = 9999;
      e.target_x = 54000;
      e.target_y = 20000;
      break;
  }
}

// Brakes by 20 per frame; once stopped, each further frame advances the phase.
static void enemy_decelerate(CharctarBuffer& e) {
  if (e.speed > 0) {
    e.speed -= 20;
  } else {
    e.speed = 0;
    e.move_step += 1;
  }
}

// Speeds back up to at most 300 after the braking phase.
static void enemy_accelerate(CharctarBuffer& e) {
  e.speed = e.speed > 299 ? 300 : e.speed + 20;
}

// Steers an active enemy by its movement pattern, before it moves.
static void enemy_steer(CharctarBuffer& e) {
  switch (e.sub_type) {
    case MOVE_TURN_RIGHT:
    case MOVE_TURN_LEFT:
      if (e.move_step <= 29) {
        enemy_decelerate(e);
      } else {
        e.dir = EndDirAddDir(e.sub_type == MOVE_TURN_RIGHT ? 256 : 768, e.dir,
                             e.sub_type == MOVE_TURN_RIGHT ? 16 : 8);
        enemy_accelerate(e);
      }
      break;
    case MOVE_HOMING:
      if (e.move_step == 0) {
        e.dir = EndDirAddDir(FigDir(e.x, e.y), e.dir, 8);
        const CharctarBuffer& p = player[0];
        if (Kinjiti(p.x / 100, p.y / 100, e.x / 100, e.y / 100) <= 63) e.move_step = 1;
      }
      break;
    case MOVE_BRAKE_GO:
      if (e.move_step <= 29)
        enemy_decelerate(e);
      else
        enemy_accelerate(e);
      break;
    case MOVE_STOP:
      e.speed = e.speed > 0 ? e.speed - 20 : 0;
      break;
    case MOVE_WANDER:
      e.speed = e.speed <= 100 ? 100 : e.speed - 20;
      e.dir = EndDirAddDir(PointDir(e.x, e.y, e.target_x, e.target_y), e.dir, 8);
      if (Kinjiti(e.x, e.y, e.target_x, e.target_y) <= 3999) {
        int tx = funcRand(200);
        e.target_x = tx * 100 + 42000;
        int ty = funcRand(200);
        e.target_y = ty * 100 + 8000;
      }
      break;
    case MOVE_CREEP:
      e.speed = e.speed <= 100 ? 100 : e.speed - 30;
      break;
    default:
      break;
  }
}

// One fire tick: the rare smoke puff, the next wait, and the type's program.
static void enemy_fire(int index, int lead) {
  CharctarBuffer& e = enemy[index];
  int puff = funcRand(100);
  if (puff == 0) {
    int ox = funcRand(e.hit_w / 2);
    int oy = funcRand(e.hit_h / 2);
    int dir = funcRand(20);
    int speed = funcRand(100);
    create_effect(EFF_SMOKE, e.x + ox + 1600, e.y - oy - 1600, dir + 220, speed + 50);
  }
  long long wait = static_cast<long long>(e.shot_interval) - g_Rank;
  e.shot_wait = wait > MIN_SHOT_WAIT ? static_cast<int>(wait) : MIN_SHOT_WAIT;
  e.burst_left -= 1;
  enemy_attack(index, lead);
}

// The enemy pass: counts, dormancy, steering, movement, boxes, the firing
// schedule and the field check, for every enemy in index order.
void move_enemy() {
  stage_info[SI_ENEMIES] = 0;
  stage_info[SI_BOSS_ACTIVE] = 0;
  prepare_enemy_aim();
  for (int i = 0; i < ENEMY_MAX; ++i) {
    CharctarBuffer& e = enemy[i];
    if (e.life <= 0) continue;
    stage_info[SI_ENEMIES] += 1;
    if (e.delay >= 2) {
      e.delay -= 1;
      continue;
    }
    e.age += 1;
    e.delay = 0;
    enemy_steer(e);
    if (e.type >= 4 && e.type <= 10) stage_info[SI_BOSS_ACTIVE] = 1;
    move_on_course(e);
    int lead = enemy_lead_aim(i);
    set_collision(COL_ENEMY, i, e.x, e.y, e.hit_w * 2, e.hit_h * 2, 1, e.power);
    set_collision(COL_ENEMY, i, e.x, e.y, e.hit_w, e.hit_h, 0, e.power);
    if (e.muteki > 0) e.muteki -= 1;
    e.attack_time -= 1;
    if (e.attack_time > 0) {
      if (e.burst_left <= 0) {
        if (e.burst_more > 0) {
          e.burst_more -= 1;
          e.burst_done += 1;
          e.burst_left = e.burst_len;
          e.shot_wait = e.shot_interval;
        }
      } else {
        e.shot_wait -= 1;
        if (e.shot_wait <= 0) enemy_fire(i, lead);
      }
    }
    // Leaving the field removes an enemy only after it has been inside once.
    if (limit(e.x, e.y, e.margin)) {
      if (e.state != 0) {
        e.life = 0;
        record_freed(&e);
        AddSaveDate(SAVE_OUT_ENEMY, 1);
      }
    } else {
      e.state = 1;
    }
  }
}

// An effect at a random point of the spread around (x, y), x drawn first, with
// the explosion pieces' drift to the left.
static void spread_point(int x, int y, int spread, int* px, int* py) {
  int ox = funcRand(spread);
  int oy = funcRand(spread);
  *px = x + ox * 100 - spread * 50;
  *py = y + oy * 100 - spread * 50;
}
static void explosion_piece(int type, int x, int y) {
  int dir = funcRand(10);
  int speed = funcRand(500);
  create_effect(type, x, y, dir + 763, speed + 1500);
}
static void spread_pieces(int type, int count, int x, int y, int spread) {
  for (int i = 0; i < count; ++i) {
    int px, py;
    spread_point(x, y, spread, &px, &py);
    explosion_piece(type, px, py);
  }
}
// A spark pair: an explosion piece and a shard at the same point.
static void spark_pairs(int count, int x, int y, int spread) {
  for (int i = 0; i < count; ++i) {
    int px, py;
    spread_point(x, y, spread, &px, &py);
    explosion_piece(EFF_EXPLODE_S, px, py);
    int dir = funcRand(1024);
    int speed = funcRand(10);
    create_effect(EFF_SHARD, px, py, dir, speed * 100);
  }
}
// The slow smoke cloud that marks a fallen mid-boss or boss.
static void boss_smoke(int x, int y) {
  int dir = funcRand(20);
  int speed = funcRand(100);
  create_effect(EFF_BOSS_SMOKE, x, y, dir + 270, speed + 50);
}

// The big enemies' fall: shake, bullet clear, time bonus and the next wave.
// Once the game is over the clock stays out: a shot still in flight that fells
// a big enemy gives no time back to a player who is gone.
static void boss_rewards(int shake, int bonus, int clear_item, int popup) {
  set_Shake(shake);
  BulletClaer(10, clear_item);
  if (scene != ACT_END) player[0].life += bonus;
  stage_info[SI_NEXT_WAVE] = 1;
  if (scene != ACT_END) create_effect(popup, player[0].x, player[0].y - 4000, 0, 300);
}

// Explosion, sound and rewards of a destroyed enemy, by class.
static void enemy_explode(const CharctarBuffer& e, int clear_item) {
  switch (enemy_class(e.type)) {
    case CLASS_SMALL: {
      int bom = funcRand(2);
      soundPlaySe(SE_BOM1 + bom);
      explosion_piece(EFF_BURST_A, e.x, e.y);
      spark_pairs(4, e.x, e.y, 64);
      spread_pieces(EFF_BURST_B, 2, e.x, e.y, 64);
      break;
    }
    case CLASS_MID:
      soundPlaySe(SE_BOM3);
      boss_rewards(30, 10, clear_item, EFF_PLUS10);
      spread_pieces(EFF_EXPLODE_L, 2, e.x, e.y, 64);
      spark_pairs(16, e.x, e.y, 128);
      boss_smoke(e.x, e.y);
      break;
    case CLASS_BOSS:
      soundPlaySe(SE_BOSS_DEAD);
      boss_rewards(40, 20, clear_item, EFF_PLUS20);
      spread_pieces(EFF_EXPLODE_L, 4, e.x, e.y, 256);
      spread_pieces(EFF_BURST_A, 4, e.x, e.y, 256);
      spark_pairs(64, e.x, e.y, 256);
      boss_smoke(e.x, e.y);
      break;
    default:
      break;
  }
}

// Damage from a player shot or the player's body; at 0 life the enemy drops
// its items, explodes and pays out.
void SetEnemyDamege(CollisionEntry self, CollisionEntry other) {
  CharctarBuffer me = GetCollisionType_to_CharctarBuffer(self.type, self.index);
  CharctarBuffer attacker = GetCollisionType_to_CharctarBuffer(other.type, other.index);
  (void)me;
  if (self.index < 0 || self.index >= ENEMY_MAX) return;
  CharctarBuffer& e = enemy[self.index];
  if (e.muteki != 0 || e.life <= 0) return;
  e.life -= other.power;
  if (e.life > 0) return;
  record_freed(&e);

  int clear_item = 0;
  if (attacker.sub_type == SHOT_COUNTER) {
    // A counter-shot turns the enemy into score items, more with a fuller gauge.
    int n = g_Rank_Red / 20 + 1;
    int r = 16 * n;
    for (int i = 0; i < n; ++i) {
      int ox = funcRand(r);
      int oy = funcRand(r);
      create_item(ITEM_SCORE, e.x + (ox - 8 * n) * 100, e.y + (oy - 8 * n) * 100, 0, 0);
    }
    clear_item = ITEM_SCORE;
  } else {
    create_item(ITEM_RED, e.x, e.y, 0, 0);
  }
  enemy_explode(e, clear_item);
  if (e.type == 2) stage_info[SI_NEXT_WAVE] = 1;
  AddScoer(0, e.score);
  AddSaveDate(SAVE_DEATH_ENEMY, 1);
}

// Draws every enemy, dormant ones too; bosses dissolve into a mosaic that
// sharpens as they take damage.
void darw_enemy() {
  for (int i = 0; i < ENEMY_MAX; ++i) {
    const CharctarBuffer& e = enemy[i];
    if (e.life <= 0) continue;
    if (e.type < 1 || e.type > 10) continue;
    bool boss = enemy_class(e.type) == CLASS_BOSS;
    if (boss) {
      int m = (e.life >> 3) - 3;
      SetMozaiku(m > 0 ? m : 0);
    }
    ObjSetEx(kEnemySprite[e.type], TAG_ENEMY, e.x / 100, e.y / 100, 1.0f, 1.0f, 0, 255, 255, 255,
             255, 0.0f, 0, 0, -1, -1);
    if (boss) SetMozaiku(0);
  }
}
