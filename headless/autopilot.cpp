// The automatic pilot: a few frames of look-ahead over the enemy shots and a
// preference for the height of the enemy it is shooting at.
#include "headless/autopilot.h"

#include <cstdlib>

#include "act/act.h"
#include "act/object.h"
#include "platform/function.h"
#include "platform/maths.h"

static const uint32_t kUp = 1u << KEV_UP, kDown = 1u << KEV_DOWN, kLeft = 1u << KEV_LEFT,
                      kRight = 1u << KEV_RIGHT, kShot = 1u << KEV_OK, kMandara = 1u << KEV_CANCEL;

// The nine ways to steer: none and the eight directions, with their keys.
struct Steer {
  int dx, dy;
  uint32_t keys;
};
static const Steer kSteer[9] = {
    {0, 0, 0},
    {0, -1, kUp},
    {1, -1, kUp | kRight},
    {1, 0, kRight},
    {1, 1, kDown | kRight},
    {0, 1, kDown},
    {-1, 1, kDown | kLeft},
    {-1, 0, kLeft},
    {-1, -1, kUp | kLeft},
};

// The height the pilot wants: that of the closest enemy ahead, bosses first.
static int TargetY(const CharctarBuffer& p) {
  int best = -1;
  long best_cost = 0;
  for (int i = 0; i < ENEMY_MAX; ++i) {
    const CharctarBuffer& e = enemy[i];
    if (e.life <= 0 || e.delay >= 2 || e.x > 64000 || e.x < p.x) continue;
    long cost = labs(static_cast<long>(e.x - p.x)) / 4 + labs(static_cast<long>(e.y - p.y));
    if (e.type >= 4) cost -= 100000;
    if (best < 0 || cost < best_cost) {
      best = i;
      best_cost = cost;
    }
  }
  return best < 0 ? 18000 : enemy[best].y;
}

// How dangerous standing at (x, y) will be in k frames: near bullets cost most.
static long Danger(int x, int y, int k) {
  long cost = 0;
  for (int i = 0; i < ENESHOT_MAX; ++i) {
    const CharctarBuffer& s = eneshot[i];
    if (s.life <= 0) continue;
    long bx = s.x + (static_cast<long long>(s.speed) * funcSin(s.dir) >> 16) * k;
    long by = s.y + (static_cast<long long>(s.speed) * funcCos(s.dir) >> 16) * k;
    long dx = labs(bx - x), dy = labs(by - y);
    if (dx < 2400 && dy < 2400) cost += 1000000 / (1 + (dx + dy) / 100);
  }
  return cost;
}

uint32_t AutoPilotKeys(AutoPilot* p) {
  const CharctarBuffer& me = player[0];
  uint32_t mask = 0;
  if (me.life > 0 && scene == ACT_MAIN) {
    int ty = TargetY(me);
    long best_cost = 0;
    int best = 0;
    const int step = me.speed > 0 ? me.speed : 500;
    for (int s = 0; s < 9; ++s) {
      long cost = 0;
      for (int k = 2; k <= 8; k += 3) {
        int x = me.x + kSteer[s].dx * step * k;
        int y = me.y + kSteer[s].dy * step * k;
        cost += Danger(x, y, k);
      }
      int nx = me.x + kSteer[s].dx * step, ny = me.y + kSteer[s].dy * step;
      cost += labs(static_cast<long>(ny - ty)) / 10 + labs(static_cast<long>(nx - p->home_x)) / 20;
      if (ny < 1500 || ny > 34500) cost += 50000;
      if (s == 0 || cost < best_cost) {
        best_cost = cost;
        best = s;
      }
    }
    mask = kSteer[best].keys | kShot;
    if (p->use_mandara && me.work_a == 0 && !(p->last_mask & kMandara)) {
      int close = 0;
      for (int i = 0; i < ENESHOT_MAX && close < 4; ++i)
        if (eneshot[i].life > 0 && labs(static_cast<long>(eneshot[i].x - me.x)) < 6000 &&
            labs(static_cast<long>(eneshot[i].y - me.y)) < 6000)
          ++close;
      if (close >= 4) mask |= kMandara;
    }
  }
  p->last_mask = mask;
  return mask;
}

uint32_t AutoPilotReplay(int, void* user) {
  return AutoPilotKeys(static_cast<AutoPilot*>(user));
}
