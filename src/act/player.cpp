// The player: steering, focus, the mandara and its counter-shot, volleys,
// the clock, and what a hit costs.
#include "act/player.h"

#include <cstdint>

#include "act/act.h"
#include "act/dirmove.h"
#include "act/effect.h"
#include "act/eneshot.h"
#include "act/plyshot.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"

// Runs the player's frame, draws it and applies hits to it. move_player reads the buttons, runs
// the mandara and counter-shot timers, moves, fires, clamps, registers the hit box and logs the
// movement in sakiyomi, in that order. SetplayerDamege takes seconds off life, and the next
// move_player ends the game if none are left. Enemy shots absorbed by the mandara become work_c
// time, which changes the volley and pushes the player left.
enum {
  PLAYER_START_LIFE = 120,
  PLAYER_START_X = 10000,
  PLAYER_START_Y = 24000,
  PLAYER_SPEED = 500,
  PLAYER_FOCUS_SPEED = 350,
  PLAYER_HALF_BOX = 800,
  FOCUS_FRAMES = 8,  // focus mode starts on the frame after this many
  MANDARA_COOLDOWN = 180,
  MANDARA_ACTIVE = 30,
  MANDARA_RADIUS = 47,  // approximate pixels
  COUNTER_PER_SHOT = 8,
  COUNTER_MAX = 60,
  COUNTER_PUSH = 350,  // leftward drift per frame during the counter-shot
  SHOT_SPEED = 2000,
  NORMAL_SHOT_CAP = 8,
  COUNTER_SHOT_CAP = 160,
  MIN_X = 1000,
  HIT_COST = 40,  // seconds
  HIT_MUTEKI = 30,
  HIT_SHARDS = 64,
  FRAMES_PER_SECOND = 60,
};

// Puts a fresh player into record index.
void create_player(int index) {
  if (index < 0 || index >= PLAYER_MAX) return;
  CharctarBuffer& p = player[index];
  p = CharctarBuffer{};
  p.life = PLAYER_START_LIFE;
  p.x = PLAYER_START_X;
  p.y = PLAYER_START_Y;
  p.speed = PLAYER_SPEED;
  p.power = 1;
  p.hit_w = PLAYER_HALF_BOX;
  p.hit_h = PLAYER_HALF_BOX;
  p.burst_len = 4;
  p.shot_interval = 2;
  p.burst_more = 3;
}

// Direction from the held direction buttons; left beats right, up beats down.
// Returns -1 when none is held.
static int InputDir() {
  const int up = IsPressKey(0, BTN_UP), down = IsPressKey(0, BTN_DOWN);
  const int left = IsPressKey(0, BTN_LEFT), right = IsPressKey(0, BTN_RIGHT);
  // Checked first because 0 is a valid direction, up; the quarter turns run clockwise, 256 right,
  // 512 down, 768 left.
  if (!up && !down && !left && !right) return -1;
  const int v = up ? -1 : (down ? 1 : 0);
  const int h = left ? -1 : (right ? 1 : 0);
  if (v < 0) return h > 0 ? 128 : (h < 0 ? 896 : 0);
  if (v > 0) return h > 0 ? 384 : (h < 0 ? 640 : 512);
  return h > 0 ? 256 : 768;
}

// One volley: three straight shots, or during the counter-shot four shots from
// muzzles that circle on two flattened ellipses.
static void FireVolley(const CharctarBuffer& p) {
  const int live = stage_info[SI_PLYSHOTS];
  if (p.work_c == 0) {
    // live is move_plyshot's last count, which create_plyshot doesn't raise. With burst_more at 3,
    // a volley leaves only while live is 5 or less, so the three shots go together or not at all.
    if (NORMAL_SHOT_CAP - live < p.burst_more) return;
    create_plyshot(SHOT_NORMAL, p.x + 1000, p.y, 256, SHOT_SPEED);
    create_plyshot(SHOT_NORMAL, p.x + 1000, p.y - 400, 214, SHOT_SPEED);
    create_plyshot(SHOT_NORMAL, p.x + 1000, p.y + 400, 298, SHOT_SPEED);
    return;
  }
  if (COUNTER_SHOT_CAP - live < p.burst_more) return;
  const int a = static_cast<int>((static_cast<int64_t>(p.age) * 30) % 1024);
  // Two opposite pairs turning against each other: with a at 30 the angles are 30, 542, 994 and
  // 1506. Halving dx below makes each path twice as high as wide.
  const int muzzles[4][2] = {{a, 2000}, {a + 512, 2000}, {1024 - a, 1000}, {1536 - a, 1000}};
  for (const auto& m : muzzles) {
    DirMove(m[0], m[1], 0, 0);
    const int dx = func_return_x, dy = func_return_y;
    create_plyshot(SHOT_COUNTER, p.x + dx / 2 + 1000, p.y + dy, 256, SHOT_SPEED);
  }
}

// Absorbs every enemy shot near the player into counter-shot time.
static void MandaraAbsorb(CharctarBuffer& p) {
  const int px = p.x / 100, py = p.y / 100;
  for (int i = 0; i < ENESHOT_MAX; ++i) {
    CharctarBuffer& s = eneshot[i];
    if (s.life <= 0) continue;
    if (Kinjiti(px, py, s.x / 100, s.y / 100) > MANDARA_RADIUS) continue;
    s.life = 0;
    // Without this call new_record could start its search past the freed slot and report a full
    // pool.
    record_freed(&s);
    p.work_c += COUNTER_PER_SHOT;
    if (p.work_c > COUNTER_MAX) p.work_c = COUNTER_MAX;
  }
}

// One frame of player logic.
void move_player(int index) {
  if (index < 0 || index >= PLAYER_MAX) return;
  CharctarBuffer& p = player[index];
  if (p.life <= 0) {
    if (g_DebugMuteki) {
      p.life = 10;
    } else {
      p.life = 0;
      stage_info[SI_END_TIMER] = 0;
      scene = ACT_END;
      AddSaveDate(SAVE_GAMEOVER, 1);
    }
    return;
  }
  const int x0 = p.x, y0 = p.y;
  const int in_dir = InputDir();

  if (IsPressKey(0, BTN_FOCUS)) {
    // Refilled on every held frame, so volleys go on after release: a one-frame tap with shot_wait
    // at 0 fires on frames 0, 2, 4 and 6.
    p.burst_left = p.burst_len;
    const int hold = p.focus_hold + 1;
    if (hold > FOCUS_FRAMES) {
      p.focus = 1;
      p.focus_hold = FOCUS_FRAMES;
    } else {
      p.focus_hold = hold;
    }
  } else {
    p.focus_hold = 0;
    p.focus = 0;
  }

  if (IsPushKey(0, BTN_MANDARA) && p.work_a == 0) {
    p.work_a = MANDARA_COOLDOWN;
    p.work_b = MANDARA_ACTIVE;
    soundPlaySe(SE_BOM3);
    AddSaveDate(SAVE_MANDARA, 1);
  }
  if (p.work_a > 0) {
    p.work_a--;
    if (p.work_a == 1) soundPlaySe(SE_DEFENCE);
  } else {
    p.work_a = 0;
  }
  // Pressing sets 30 and the same frame counts down to 29; the sweeps run at 29 to 0, thirty in
  // all. An idle 0 drops to -1 and is put back without a sweep.
  p.work_b--;
  if (p.work_b < 0) {
    p.work_b = 0;
  } else {
    MandaraAbsorb(p);
  }
  // Runs after the absorbing, so one shot taken from 0 gives 8, then 7, and seven frames of
  // counter-shot.
  p.work_c = p.work_c > 0 ? p.work_c - 1 : 0;

  if (IsPressKey(0, BTN_SHOT)) p.burst_left = 1;
  p.speed = p.focus == 0 ? PLAYER_SPEED : PLAYER_FOCUS_SPEED;
  if (in_dir >= 0) {
    p.dir = in_dir;
    move_on_course(p);
  }
  if (p.work_c > 0) {
    // Added to the steering: holding right at 500 still gains about 150 a frame, while focus speed
    // 350 only holds its ground.
    DirMove(768, COUNTER_PUSH, p.x, p.y);
    p.x = func_return_x;
    p.y = func_return_y;
    p.burst_left = 1;
  }
  if (p.burst_left > 0) {
    if (p.shot_wait - 1 <= 0) {
      p.shot_wait = p.shot_interval;
      p.burst_left--;
      FireVolley(p);
    } else {
      p.shot_wait--;
    }
  }
  p.muteki = p.muteki > 0 ? p.muteki - 1 : 0;
  p.age++;

  // Clamped before the box and sakiyomi are written, so both use the position really reached.
  if (p.x < MIN_X) p.x = MIN_X;
  if (p.x > getMapWidth()) p.x = getMapWidth();
  if (p.y < 0) p.y = 0;
  if (p.y > getMapHeight()) p.y = getMapHeight();

  set_collision(COL_PLAYER, index, p.x, p.y, p.hit_w * 2, p.hit_h * 2, 1, p.power);

  for (int k = SAKIYOMI_NUM - 1; k > 0; --k) {
    sakiyomi[k][0] = sakiyomi[k - 1][0];
    sakiyomi[k][1] = sakiyomi[k - 1][1];
  }
  sakiyomi[0][0] = WrapSub(p.x, x0);
  sakiyomi[0][1] = WrapSub(p.y, y0);

  // age was raised above, so the first second goes at frame 60; a life that reaches 0 here is
  // acted on at the next call.
  if (p.age % FRAMES_PER_SECOND == 0) p.life--;
}

// The player touched by an enemy shot or an enemy's body.
void SetplayerDamege(CollisionEntry self, CollisionEntry other) {
  CharctarBuffer mine = GetCollisionType_to_CharctarBuffer(self.type, self.index);
  CharctarBuffer theirs = GetCollisionType_to_CharctarBuffer(other.type, other.index);
  (void)mine;
  (void)theirs;
  if (self.index < 0 || self.index >= PLAYER_MAX) return;
  CharctarBuffer& p = player[self.index];
  if (p.muteki != 0 || g_DebugMuteki) return;
  p.life -= HIT_COST;
  soundPlaySe(SE_DAMAGE);
  for (int i = 0; i < HIT_SHARDS; ++i) {
    // Drawn in separate statements: as arguments of one call their order would be unspecified, and
    // the same random sequence could give other shards.
    const int dir = funcRand(1024);
    const int speed = 100 * funcRand(10);
    create_effect(EFF_SHARD, p.x, p.y, dir, speed);
  }
  p.muteki = HIT_MUTEKI;
  // A hit ends the counter-shot but also clears the cooldown, so the mandara can be used again at
  // once.
  p.work_a = 0;
  p.work_b = 0;
  p.work_c = 0;
  BulletClaer(30, 0);
  set_HitStop(30);
  diffic_red_dec(50);
  create_effect(EFF_MINUS40, p.x, p.y, 0, 200);
  AddSaveDate(SAVE_MISS, 1);
}

static void DrawAt(int code, int x, int y, int c) {
  ObjSetEx(code, 3, x, y, 1.0f, 1.0f, 0, c, c, c, 255, 0.0f, 0, 0, -1, -1);
}

// The player with its mandara rings and the cooldown count.
void darw_player(int index) {
  if (index < 0 || index >= PLAYER_MAX) return;
  const CharctarBuffer& p = player[index];
  if (p.life <= 0) return;
  const int px = p.x / 100, py = p.y / 100;
  // In the last 20 cooldown frames the ring closes in, from 80 px at work_a 20 to 4 px at 1.
  if (p.work_a >= 1 && p.work_a <= 20) {
    for (int i = 0; i < 32; ++i) {
      DirMove(32 * i, 400 * p.work_a, p.x, p.y);
      DrawAt(69 + p.work_a, func_return_x / 100, func_return_y / 100, 12 * p.work_a);
    }
  }
  if (p.work_a != 0) {
    DrawNumer(p.work_a, 9, px - 20, py + 60, 0, 0);
  } else {
    const int c = MulShift16(funcSin((p.age % 1024) * 20), 127) + 128;
    for (int i = 0; i < 32; ++i) {
      // Only the product's last ten bits matter to the sine.
      const int phase =
          static_cast<int>((static_cast<uint32_t>(i) * static_cast<uint32_t>(p.age)) & 1023u);
      // Sprite i moves i steps along the sine each frame: sprite 0 never changes, sprite 16
      // repeats every 64 frames.
      const int code = 79 + MulShift16(funcSin(phase), 4);
      const int dir = static_cast<int>((static_cast<int64_t>(p.age) + 32 * i) % 1024);
      DirMove(dir, 6400, p.x, p.y);
      DrawAt(code, func_return_x / 100, func_return_y / 100, c);
    }
  }
  if (p.work_b > 0) DrawAt(SPR_MANDARA, px, py, 255);
  if (p.work_c > 0) {
    DrawAt(SPR_PLAYER_COUNTER, px, py, 255);
  } else if ((p.muteki & 1) == 0) {
    DrawAt(SPR_PLAYER0 + p.age % 3, px, py, 255);
  }
}
