// What each enemy type fires on a fire tick, and the aim data the programs
// share: the red-mode speed divisor and the lead aim at the player.
#include "act/attack.h"

#include "act/dirmove.h"
#include "act/eneshot.h"
#include "act/object.h"
#include "platform/maths.h"

int g_AimSpeedDiv = 2;
int g_AimAvgX = 0;
int g_AimAvgY = 0;

enum { LEAD_NEAR = 30000, LEAD_FAR = 40000 };

// The divisor v and the player's average motion over the last 30 frames.
void prepare_enemy_aim() {
  g_AimSpeedDiv = stage_info[SI_RED_MODE] == 0 ? 2 : 1;
  int sx = 0;
  int sy = 0;
  for (int i = 0; i < SAKIYOMI_NUM; ++i) {
    sx += sakiyomi[i][0];
    sy += sakiyomi[i][1];
  }
  g_AimAvgX = sx / SAKIYOMI_NUM;
  g_AimAvgY = sy / SAKIYOMI_NUM;
}

// A 64-bit difference brought back into int range for the distance routine.
static int clamp_int(long long v) {
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL) return -2147483647;
  return static_cast<int>(v);
}

// Where to shoot so that a player keeping its average motion runs into the
// shot; far away, or one time in four, the enemy aims straight instead.
int enemy_lead_aim(int index) {
  const CharctarBuffer& e = enemy[index];
  const CharctarBuffer& p = player[0];
  int direct = FigDir(e.x, e.y);
  long long ax = g_AimAvgX;
  long long ay = g_AimAvgY;
  int dx = clamp_int(static_cast<long long>(e.x) - (p.x + ax));
  int dy = clamp_int(static_cast<long long>(e.y) - (p.y + ay));
  unsigned dist = static_cast<unsigned>(getKyori(dx, dy));
  int lead = direct;
  if (dist <= LEAD_FAR) {
    long long t = dist <= LEAD_NEAR ? dist / 800 : dist / 1600;
    int tx = static_cast<int>(p.x + ax * t + ax);
    int ty = static_cast<int>(p.y + ay * t + ay);
    lead = PointDir(e.x, e.y, tx, ty);
    if (tx < 0) {
      tx = 0;
      lead = PointDir(e.x, e.y, 0, ty);
    }
    if (tx > 64000) {
      tx = 64000;
      lead = PointDir(e.x, e.y, 64000, ty);
    }
    if (ty < 0) {
      ty = 0;
      lead = PointDir(e.x, e.y, tx, 0);
    }
    if (ty > 36000) lead = PointDir(e.x, e.y, tx, 36000);
  }
  int straight = funcRand(4);
  if (straight == 0) lead = direct;
  return lead;
}

// Two aimed 5-way fans from above and below the boss, faster with each tick
// of a ten-tick run.
static void attack_twin_fans(CharctarBuffer& e, int k, bool red) {
  int r = k % 40;
  if (r == 10) {
    e.work_a = 0;
  } else if (r <= 9) {
    int n = ++e.work_a;
    int s = red ? 100 * n + 100 : 20 * n + 50;
    BulletWay(0, e.x, e.y + 10000, FigDir(e.x, e.y + 10000), s, 5, 64);
    BulletWay(0, e.x, e.y - 10000, FigDir(e.x, e.y - 10000), s, 5, 64);
  }
}

// Mirrored spreads from both cannons, and aimed columns every 30 ticks.
static void attack_cannons(CharctarBuffer& e, int k, int v) {
  int r = k % 40;
  if (r == 10) {
    e.work_a = 0;
  } else if (r <= 9) {
    int n = ++e.work_a;
    int s = (80 * n + 100) / v;
    BulletWay(0, e.x + 5400, e.y - 1400, 50 * n, s, 3, 341);
    BulletWay(0, e.x - 5400, e.y - 1400, -50 * n, s, 3, 341);
  }
  if (k % 30 == 10) {
    // Aimed from a point 28 px below the muzzles.
    BulletTat(0, e.x + 5400, e.y - 1400, FigDir(e.x + 5400, e.y + 1400), 600 / v, 5, 100);
    BulletTat(0, e.x - 5400, e.y - 1400, FigDir(e.x - 5400, e.y + 1400), 600 / v, 5, 100);
  }
}

// Runs the attack program of enemy[index] for one fire tick; k is the burst
// counter after the tick took its share.
void enemy_attack(int index, int lead) {
  CharctarBuffer& e = enemy[index];
  const bool red = stage_info[SI_RED_MODE] != 0;
  const int v = g_AimSpeedDiv;
  const int k = e.burst_left;
  const int x = e.x;
  const int y = e.y;
  switch (e.type) {
    case 1:
      Bullet(0, x, y, lead, red ? 800 : 200);
      break;
    case 2:
      BulletWayTat(0, x, y, FigDir(x, y), red ? 600 : 300, 3, 40, 3, red ? 100 : 50);
      break;
    case 3: {
      int d = FigDir(x, y);
      BulletWay(0, x, y, d, red ? 200 : 100, 2, 32);
      int r1 = funcRand(60);
      BulletWay(0, x, y, d + r1 - 30, red ? 250 : 150, 2, 32);
      int r2 = funcRand(60);
      BulletWay(0, x, y, d + r2 - 30, red ? 300 : 200, 2, 32);
      break;
    }
    case 4: {
      int d = FigDir(x, y);
      BulletWay(0, x, y, d, red ? 300 : 200, 2, 128);
      if (k % 10 == 0) BulletWay(0, x, y, d, red ? 600 : 300, 3, (k % 4) * 20);
      break;
    }
    case 5: {
      int d = FigDir(x, y);
      int r = funcRand(512);
      Bullet(0, x, y, d + r - 256, red ? 100 : 50);
      if (k % 10 == 0) Bullet(0, x, y, d, red ? 800 : 400);
      break;
    }
    case 6:
      attack_twin_fans(e, k, red);
      break;
    case 7: {
      int d = FigDir(x, y);
      if (k % 20 == 0) BulletWay(0, x, y, d, 1000 / v, 16, 64);
      if (k % 10 == 0) BulletWay(0, x, y, d, 600 / v, 15, 40);
      break;
    }
    case 8:
      attack_cannons(e, k, v);
      break;
    case 9: {
      // Two three-way spreads that keep turning clockwise.
      int n = ++e.work_a;
      BulletWay(0, x, y, 3 * n, 600 / v, 3, 341);
      BulletWay(0, x, y, 5 * n, 800 / v, 3, 341);
      break;
    }
    case 10: {
      int d = FigDir(x, y);
      if (k % 40 < 20) BulletWay(0, x, y, d, 1000 / v, 32, 32);
      if (k % 20 < 3) {
        int r = funcRand(128);
        BulletWay(0, x, y, d + r - 64, 600 / v, 15, 40);
      }
      break;
    }
    default:
      break;
  }
}
