// Visual effects: flashes, sparks, explosion pieces, cancelled bullets, the
// time pop-ups, the score plate and the spark that flies to the red gauge.
#include "act/effect.h"

#include "act/act.h"
#include "act/dirmove.h"
#include "act/object.h"
#include "platform/function.h"

int g_ScoerPlateInter = 0;

enum { TAG_EFFECT = 6, SCORE_PLATE_BLOCK = 3, RED_SPARK_MAX_SPEED = 3000 };

// Each effect type: its animation (frames, extra frames per animation frame),
// margin, and for the sprite types the picture of animation frame a,
// sprite + step * a, with its tint (a shard's tint brightens by 10 per frame).
struct EffectKind {
  int anim_max;
  int anim_wait;
  int margin;
  int sprite;  // 0: drawn as text, or not at all
  int step;
  int r, g, b;
  bool brightens;
};
static const EffectKind kEffectKind[16] = {
    {1, 1, 32, 83, -1, 100, 100, 255, false},   // 0 player muzzle flash
    {1, 1, 32, 83, -1, 100, 255, 100, false},   // 1 enemy muzzle flash
    {3, 2, 32, 146, 1, 255, 255, 255, false},   // 2 hit spark
    {20, 1, 16, 89, -1, 0, 0, 0, true},         // 3 shard
    {4, 2, 40, 49, 1, 255, 255, 255, false},    // 4 explosion
    {8, 1, 40, 53, 1, 255, 255, 255, false},    // 5 large explosion
    {4, 1, 40, 61, 1, 255, 255, 255, false},    // 6 burst
    {4, 1, 40, 65, 1, 255, 255, 255, false},    // 7 burst
    {20, 1, 16, 89, -1, 0, 0, 0, true},         // 8 cancelled enemy shot
    {0, 0, 32, 0, 0, 0, 0, 0, false},           // 9 unused
    {6, 10, 32, 121, 1, 255, 255, 255, false},  // 10 boss smoke
    {1, 30, 32, 127, 1, 255, 255, 255, false},  // 11 smoke puff
    {60, 1, 32, 0, 0, 0, 0, 0, false},          // 12 "+ 10 SEC"
    {60, 1, 32, 0, 0, 0, 0, 0, false},          // 13 "+ 20 SEC"
    {60, 1, 32, 0, 0, 0, 0, 0, false},          // 14 "- 40 SEC"
    {40, 1, 32, 0, 0, 0, 0, 0, false},          // 15 score plate
};

// Takes the first free effect record; score plates wait out the plate block.
void create_effect(int type, int x, int y, int dir, int speed) {
  if (g_ScoerPlateInter > 0 && type == EFF_SCORE_PLATE) return;
  static const RecordBody kEffect = {1, 32, 0, 0};  // nothing hits an effect
  CharctarBuffer* rec = launch_record(effect, EFFECT_MAX, x, y, dir, speed, kEffect);
  if (!rec) return;
  CharctarBuffer& e = *rec;
  e.type = type;
  if (type >= 0 && type <= EFF_SCORE_PLATE) {
    e.anim_max = kEffectKind[type].anim_max;
    e.anim_wait = kEffectKind[type].anim_wait;
    e.margin = kEffectKind[type].margin;
  }
  if (type == EFF_SCORE_PLATE) {
    e.work_a = g_Rank_Red;
    e.work_b = 0;
    g_ScoerPlateInter = SCORE_PLATE_BLOCK;
  }
}

// One animation step: each frame is shown anim_wait + 1 times; after the last
// frame the effect ends.
static void effect_anim(CharctarBuffer& e) {
  int count = e.anim_count + 1;
  if (count <= e.anim_wait) {
    e.anim_count = count;
    return;
  }
  e.anim_count = 0;
  int next = e.anim + 1;
  if (next < e.anim_max) {
    e.anim = next;
    return;
  }
  e.anim = 0;
  e.life -= 1;
  if (e.life <= 0) record_freed(&e);
}

// Moves and animates every effect; pop-ups slow down, plates count up, the
// red spark homes on the gauge corner of the screen.
void move_effect() {
  g_ScoerPlateInter -= 1;
  if (g_ScoerPlateInter < 0) g_ScoerPlateInter = 0;
  for (int i = 0; i < EFFECT_MAX; ++i) {
    CharctarBuffer& e = effect[i];
    if (e.life <= 0) continue;
    move_on_course(e);
    if (e.type >= 0 && e.type <= EFF_SMOKE) {
      effect_anim(e);
    } else if (e.type >= EFF_PLUS10 && e.type <= EFF_MINUS40) {
      e.speed = e.speed > 10 ? e.speed - 10 : 0;
      effect_anim(e);
    } else if (e.type == EFF_SCORE_PLATE) {
      e.speed = e.speed > 1 ? e.speed - 1 : 0;
      int s = e.work_a / 20;
      if (s == 0) s = 1;
      long long shown = static_cast<long long>(e.work_b) + s;
      e.work_b = shown < e.work_a ? static_cast<int>(shown) : e.work_a;
      effect_anim(e);
    } else if (e.type == EFF_RED_SPARK) {
      e.speed = e.speed < RED_SPARK_MAX_SPEED - 20 ? e.speed + 20 : RED_SPARK_MAX_SPEED;
      int px = e.x / 100;
      int py = e.y / 100;
      e.dir = PointDir(px, py, 640, 360);
      if (Kinjiti(px, py, 640, 360) <= 31) e.life = 0;
    }
    if (limit(e.x, e.y, e.margin)) e.life = 0;
    if (e.life <= 0) record_freed(&e);
    e.age += 1;
  }
}

// Draws a sprite of an effect at its pixel position with the given tint.
static void effect_sprite(const CharctarBuffer& e, int sprite, int r, int g, int b) {
  ObjSetEx(sprite, TAG_EFFECT, e.x / 100, e.y / 100, 1.0f, 1.0f, 0, r, g, b, 255, 0.0f, 0, 0, -1,
           -1);
}

// Draws every effect by its type.
void darw_effect() {
  for (int i = 0; i < EFFECT_MAX; ++i) {
    const CharctarBuffer& e = effect[i];
    if (e.life <= 0) continue;
    if (e.type >= 0 && e.type < EFF_PLUS10 && kEffectKind[e.type].sprite != 0) {
      const EffectKind& k = kEffectKind[e.type];
      const int c = 10 * e.anim;
      if (k.brightens) {
        effect_sprite(e, k.sprite + k.step * e.anim, c, c, c);
      } else {
        effect_sprite(e, k.sprite + k.step * e.anim, k.r, k.g, k.b);
      }
      continue;
    }
    switch (e.type) {
      case EFF_PLUS10:
        DarwFont("+ 10 SEC", e.x / 100, e.y / 100, 1);
        break;
      case EFF_PLUS20:
        DarwFont("+ 20 SEC", e.x / 100, e.y / 100, 1);
        break;
      case EFF_MINUS40:
        DarwFont("- 40 SEC", e.x / 100, e.y / 100, 1);
        break;
      case EFF_SCORE_PLATE:
        DarwFont("+", e.x / 100, e.y / 100, 1);
        DrawNumer(e.work_b, 9, e.x / 100 + 10, e.y / 100, 0, 0);
        break;
      case EFF_RED_SPARK:
        effect_sprite(e, 79, 255, 100, 100);
        break;
      default:
        break;
    }
  }
}
