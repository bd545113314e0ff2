// The collision pair pass over a full table against the plain double loop
// over all 2048 entries, both calling the same cheap handlers in place of the
// game's; the two must make the same calls in the same order.
#include <cstdint>
#include <cstring>

#include "act/collision.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/item.h"
#include "act/player.h"
#include "act/plyshot.h"
#include "bench_common.h"

namespace {

// Everything a handler call is: which handler, both entries' kinds and indices.
struct CallLog {
  uint64_t calls;
  uint64_t hash;
};
CallLog g_log;

// Folds the handler's address and both entries into one value, then into the running hash. The
// address can differ between processes, so hashes compare only within one run.
void Count(CollisionDamegeFn fn, CollisionEntry self, CollisionEntry other) {
  uint64_t v = reinterpret_cast<uintptr_t>(fn);
  // The factor 4096 keeps type and index apart: FillTable's indices stay below 1024, so no index
  // reaches into the next type's range.
  v = v * 1000003u + static_cast<uint64_t>(self.type * 4096 + self.index);
  v = v * 1000003u + static_cast<uint64_t>(other.type * 4096 + other.index);
  // The multiplication follows each xor, so earlier calls are scaled once more than later ones and
  // swapping two calls changes the hash, which a plain sum would miss.
  g_log.hash = (g_log.hash ^ v) * 0x100000001b3ull;
  g_log.calls++;
}

uint32_t g_seed = 12345;
// Returns 0 to n - 1; n must be positive. The shift drops the lowest bits, which repeat with short
// periods in a generator of this kind.
int Rand(int n) {
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<int>((g_seed >> 8) % static_cast<uint32_t>(n));
}

// A frame's worth of boxes in registration order: the player, 160 player
// shots, 128 enemies (outer box, then inner), then enemy shots and items
// until the table is full.
void FillTable() {
  clear_collision();
  // Reseeding gives every fill the same boxes, so both passes work on identical tables.
  g_seed = 12345;
  set_collision(COL_PLAYER, 0, 12000, 18000, 600, 600, 1, 1);
  for (int i = 0; i < 160; ++i)
    set_collision(COL_PLYSHOT, i, 12000 + Rand(52000), 2000 + Rand(32000), 2400, 1200, 0, 1);
  for (int i = 0; i < 128; ++i) {
    const int x = 20000 + Rand(44000), y = 2000 + Rand(32000);
    const int hw = 1500 + Rand(3000), hh = 1500 + Rand(3000);
    set_collision(COL_ENEMY, i, x, y, hw * 2, hh * 2, 1, 100);
    set_collision(COL_ENEMY, i, x, y, hw, hh, 0, 100);
  }
  for (int i = 0; i < 1024; ++i) {
    const int x = Rand(64000), y = Rand(36000);
    set_collision(COL_ENESHOT, i, x, y, 800, 800, 0, 1);
  }
  // With one entry per call, 1 + 160 + 256 + 1024 = 1441 entries precede the items, leaving room
  // for 607 of these 1024.
  for (int i = 0; i < 1024; ++i) {
    const int x = Rand(64000), y = Rand(36000);
    set_collision(COL_ITEM, i, x, y, 1600, 1600, 1, 0);
  }
}

// Boxes are centred on x and y. One at x 12000 with width 600 spans 11700 to 12300; another
// starting at exactly 12300 does not overlap it, since the comparisons are strict. Widening to 64
// bits keeps the edge sums from overflowing.
bool Overlap(const CollisionEntry& a, const CollisionEntry& b) {
  const int64_t al = static_cast<int64_t>(a.x) - a.w / 2, ar = static_cast<int64_t>(a.x) + a.w / 2;
  const int64_t at = static_cast<int64_t>(a.y) - a.h / 2, ab = static_cast<int64_t>(a.y) + a.h / 2;
  const int64_t bl = static_cast<int64_t>(b.x) - b.w / 2, br = static_cast<int64_t>(b.x) + b.w / 2;
  const int64_t bt = static_cast<int64_t>(b.y) - b.h / 2, bb = static_cast<int64_t>(b.y) + b.h / 2;
  return al < br && bl < ar && at < bb && bt < ab;
}

// The pass written out literally: every used entry scans the whole table.
void LiteralPass() {
  for (int i = 0; i < COLLISION_MAX; ++i) {
    const CollisionEntry& a = collision[i];
    if (a.used <= 0) continue;
    switch (a.type) {
      case COL_PLYSHOT:
        // The scan starts at 0 rather than after i because a target may be registered earlier. No
        // pair is met twice, as enemies have no case of their own.
        for (int j = 0; j < COLLISION_MAX; ++j) {
          const CollisionEntry& b = collision[j];
          if (b.type != COL_ENEMY || b.used <= 0 || !Overlap(a, b)) continue;
          // The scanning entry's handler goes first, then the other's. There is no break, so a
          // shot inside both boxes of an enemy makes four calls.
          Count(SetplyshotDamege, a, b);
          Count(SetEnemyDamege, b, a);
        }
        break;
      case COL_ENESHOT:
        for (int j = 0; j < COLLISION_MAX; ++j) {
          const CollisionEntry& b = collision[j];
          if (b.type != COL_PLAYER || b.used <= 0 || !Overlap(a, b)) continue;
          Count(SeteneshotDamege, a, b);
          Count(SetplayerDamege, b, a);
        }
        break;
      case COL_PLAYER:
        for (int j = 0; j < COLLISION_MAX; ++j) {
          const CollisionEntry& b = collision[j];
          // Only enemy boxes with flag 0 touch the player, while player shots above meet either
          // kind.
          if (b.type != COL_ENEMY || b.used <= 0 || b.flag != 0 || !Overlap(a, b)) continue;
          Count(SetplayerDamege, a, b);
          Count(SetEnemyDamege, b, a);
        }
        break;
      case COL_ITEM:
        for (int j = 0; j < COLLISION_MAX; ++j) {
          const CollisionEntry& b = collision[j];
          if (b.type != COL_PLAYER || b.used <= 0 || !Overlap(a, b)) continue;
          // An item pair makes a single call; the player's handler is not called for it.
          Count(SetItemDamege, a, b);
        }
        break;
      default:
        break;
    }
  }
}

CallLog g_literal, g_game;

void BM_CollisionPass(benchmark::State& state) {
  FillTable();
  // One untimed pass is logged from zero and copied, because the timed loop keeps adding to g_log
  // for a varying number of iterations.
  g_log = CallLog{0, 0};
  move_collision_pass(Count);
  g_game = g_log;
  for (auto _ : state) {
    move_collision_pass(Count);
    // Makes the compiler treat memory as read here, so the writes to g_log cannot be dropped or
    // merged across iterations.
    benchmark::ClobberMemory();
  }
  state.counters["calls"] = static_cast<double>(g_game.calls);
}
BENCHMARK(BM_CollisionPass);

void BM_CollisionLiteral(benchmark::State& state) {
  FillTable();
  g_log = CallLog{0, 0};
  LiteralPass();
  g_literal = g_log;
  for (auto _ : state) {
    LiteralPass();
    benchmark::ClobberMemory();
  }
  state.counters["calls"] = static_cast<double>(g_literal.calls);
}
BENCHMARK(BM_CollisionLiteral);

}  // namespace

int main(int argc, char** argv) {
  bench::HeadlessEnv();
  bench::KeepingReporter rep;
  bench::RunAll(argc, argv, &rep);
  int used = 0;
  for (const CollisionEntry& e : collision) used += e.used > 0;
  printf("collision entries %d, handler calls %llu (literal %llu), same order: %s\n", used,
         static_cast<unsigned long long>(g_game.calls),
         static_cast<unsigned long long>(g_literal.calls),
         g_game.calls == g_literal.calls && g_game.hash == g_literal.hash ? "yes" : "NO");
  // Times are compared only when both passes made the same calls, since a ratio between different
  // work would mean nothing.
  if (g_game.calls != g_literal.calls || g_game.hash != g_literal.hash)
    printf("ratio collision_vs_literal n/a\n");
  else
    bench::PrintRatio("collision_vs_literal", rep.Get("BM_CollisionPass"),
                      rep.Get("BM_CollisionLiteral"));
  return 0;
}
