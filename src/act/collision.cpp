// The collision table: every object registers its boxes during its update,
// then one pair pass calls the damage handlers of both parties.
#include "act/collision.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/item.h"
#include "act/player.h"
#include "act/plyshot.h"
#include "platform/boxlanes.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "save/gameflag.h"

CollisionEntry collision[COLLISION_MAX] = {};

// Every entry below this index is in use: the table fills from the bottom
// and is only emptied as a whole, so registration need not rescan it. A table
// wiped from outside (its top used entry found free) is scanned from 0 again.
static int s_free_from = 0;

// Registers one box in the lowest free entry; a full table drops it.
void set_collision(int type, int index, int x, int y, int w, int h, int flag, int power) {
  if (s_free_from > 0 && collision[s_free_from - 1].used <= 0) s_free_from = 0;
  for (int i = s_free_from; i < COLLISION_MAX; ++i) {
    CollisionEntry& e = collision[i];
    if (e.used > 0) continue;
    e = CollisionEntry{1, type, index, x, y, w, h, flag, power};
    s_free_from = i + 1;
    return;
  }
  s_free_from = COLLISION_MAX;
}

// Frees every entry at the start of an update; the other words stay.
void move_delete_collision() {
  for (int i = 0; i < COLLISION_MAX; ++i) collision[i].used = 0;
  s_free_from = 0;
}

// Zeroes the whole table for a new game.
void clear_collision() {
  std::memset(collision, 0, sizeof(collision));
  s_free_from = 0;
}

// Box edges; the half sizes truncate toward zero.
struct BoxEdges {
  int64_t left, right, top, bottom;
};

static BoxEdges EdgesOf(const CollisionEntry& e) {
  BoxEdges b;
  b.left = static_cast<int64_t>(e.x) - e.w / 2;
  b.right = static_cast<int64_t>(e.x) + e.w / 2;
  b.top = static_cast<int64_t>(e.y) - e.h / 2;
  b.bottom = static_cast<int64_t>(e.y) + e.h / 2;
  return b;
}

// The overlap rule: signed and strict, so boxes whose edges only touch do not
// collide. All four comparisons are made at once: the answer is rarely yes.
static bool EdgesOverlap(const BoxEdges& a, const BoxEdges& b) {
  return (a.left < b.right) & (b.left < a.right) & (a.top < b.bottom) & (b.top < a.bottom);
}

int collision_overlap(const CollisionEntry& a, const CollisionEntry& b) {
  return EdgesOverlap(EdgesOf(a), EdgesOf(b)) ? 1 : 0;
}

// The partners one kind of entry is tested against: used entries of one role
// in index order with their edges, and the edges once more column by column
// in 32 bits for the box lanes while they all fit (narrow).
// The box lanes read the columns eight at a time.
static_assert(COLLISION_MAX % 8 == 0, "whole blocks of eight partners");
struct PartnerList {
  enum { CAP = COLLISION_MAX, HIT_WORDS = (COLLISION_MAX + 63) / 64 };
  int n;
  bool narrow;
  int index[CAP];
  BoxEdges edges[CAP];
  int32_t left32[CAP], right32[CAP], top32[CAP], bottom32[CAP];
};

static bool Fits32(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX;
}
static bool Narrow(const BoxEdges& e) {
  return Fits32(e.left) && Fits32(e.right) && Fits32(e.top) && Fits32(e.bottom);
}

static PartnerList s_enemies;       // every enemy box
static PartnerList s_enemy_bodies;  // enemy boxes with flag 0
static PartnerList s_players;
static int s_outer[COLLISION_MAX];  // entries that start an inner loop
static BoxEdges s_outer_edges[COLLISION_MAX];

static void AddPartner(PartnerList& list, int i, const BoxEdges& e) {
  const int m = list.n++;
  list.index[m] = i;
  list.edges[m] = e;
  list.narrow = list.narrow && Narrow(e);
  list.left32[m] = static_cast<int32_t>(e.left);
  list.right32[m] = static_cast<int32_t>(e.right);
  list.top32[m] = static_cast<int32_t>(e.top);
  list.bottom32[m] = static_cast<int32_t>(e.bottom);
}

static bool s_simd = true;  // several boxes at a time where the processor can

void SetCollisionSimd(bool on) {
  s_simd = on;
}

// Calls hit(j) for every partner j overlapping box a, in index order.
template <class Hit>
static void ForOverlaps(const PartnerList& list, const BoxEdges& a, Hit hit) {
  // The player alone is quicker tested plainly.
  if (list.n >= 8 && s_simd && list.narrow && Narrow(a) && HasBoxLanes()) {
    const BoxColumns cols = {list.left32, list.right32, list.top32, list.bottom32, list.n};
    uint64_t hits[PartnerList::HIT_WORDS];
    BoxOverlapLanes(cols, static_cast<int32_t>(a.left), static_cast<int32_t>(a.right),
                    static_cast<int32_t>(a.top), static_cast<int32_t>(a.bottom), hits);
    for (int w = 0; w < (list.n + 63) / 64; ++w)
      for (uint64_t bits = hits[w]; bits != 0; bits &= bits - 1)
        hit(list.index[w * 64 + __builtin_ctzll(bits)]);
    return;
  }
  for (int m = 0; m < list.n; ++m)
    if (EdgesOverlap(a, list.edges[m])) hit(list.index[m]);
}

// The pair pass. For each used entry in index order, its partners are visited
// in index order; walking per-kind lists gives exactly the calls of a full
// scan of the table for each entry, in the same order.
template <class Call>
static void CollisionPass(Call call) {
  int n_outer = 0;
  s_enemies.n = s_enemy_bodies.n = s_players.n = 0;
  s_enemies.narrow = s_enemy_bodies.narrow = s_players.narrow = true;
  for (int i = 0; i < COLLISION_MAX; ++i) {
    const CollisionEntry& e = collision[i];
    if (e.used <= 0) continue;
    const BoxEdges edges = EdgesOf(e);
    switch (e.type) {
      case COL_ENEMY:
        AddPartner(s_enemies, i, edges);
        if (e.flag == 0) AddPartner(s_enemy_bodies, i, edges);
        break;
      case COL_PLAYER:
        AddPartner(s_players, i, edges);
        [[fallthrough]];
      case COL_PLYSHOT:
      case COL_ENESHOT:
      case COL_ITEM:
        s_outer[n_outer] = i;
        s_outer_edges[n_outer] = edges;
        n_outer++;
        break;
      default:
        break;
    }
  }
  for (int k = 0; k < n_outer; ++k) {
    const CollisionEntry a = collision[s_outer[k]];
    const BoxEdges& ea = s_outer_edges[k];
    switch (a.type) {
      case COL_PLYSHOT:
        ForOverlaps(s_enemies, ea, [&](int j) {
          const CollisionEntry b = collision[j];
          call(SetplyshotDamege, a, b);
          call(SetEnemyDamege, b, a);
        });
        break;
      case COL_ENESHOT:
        ForOverlaps(s_players, ea, [&](int j) {
          const CollisionEntry b = collision[j];
          call(SeteneshotDamege, a, b);
          call(SetplayerDamege, b, a);
        });
        break;
      case COL_PLAYER:
        ForOverlaps(s_enemy_bodies, ea, [&](int j) {
          const CollisionEntry b = collision[j];
          call(SetplayerDamege, a, b);
          call(SetEnemyDamege, b, a);
        });
        break;
      case COL_ITEM:
        ForOverlaps(s_players, ea, [&](int j) { call(SetItemDamege, a, collision[j]); });
        break;
      default:
        break;
    }
  }
}

static void CallDirect(CollisionDamegeFn fn, CollisionEntry self, CollisionEntry other) {
  fn(self, other);
}

// The frame's pair pass, after every object has registered its boxes.
void move_collision() {
  CollisionPass(
      [](CollisionDamegeFn fn, CollisionEntry self, CollisionEntry other) { fn(self, other); });
}

// The same pass with the handler calls handed to the caller.
void move_collision_pass(void (*call)(CollisionDamegeFn fn, CollisionEntry self,
                                      CollisionEntry other)) {
  CollisionPass(call ? call : CallDirect);
}

// Debug overlay: centre and four corner marks of every used box, coloured by kind.
void darw_collision() {
  if (g_DebugDisp == 0) return;
  for (int i = 0; i < COLLISION_MAX; ++i) {
    const CollisionEntry& e = collision[i];
    if (e.used <= 0) continue;
    int r = 255, g = 255, b = 255;
    switch (e.type) {
      case COL_PLAYER:
        r = 255;
        g = 0;
        b = 0;
        break;
      case COL_PLYSHOT:
        r = 255;
        g = 255;
        b = 0;
        break;
      case COL_ENEMY:
        r = 0;
        g = 0;
        b = 128;
        break;
      case COL_ENESHOT:
        r = 0;
        g = 128;
        b = 128;
        break;
      case COL_ITEM:
        r = 0;
        g = 255;
        b = 0;
        break;
      default:
        break;
    }
    const BoxEdges eg = EdgesOf(e);
    const int cx = e.x / 100, cy = e.y / 100;
    const int l = static_cast<int>(eg.left / 100), rt = static_cast<int>(eg.right / 100);
    const int t = static_cast<int>(eg.top / 100), bt = static_cast<int>(eg.bottom / 100);
    ObjSetEx(SPR_DEBUG_CENTRE, 9, cx, cy, 1.0f, 1.0f, 0, r, g, b, 255, 0.0f, 0, 0, -1, -1);
    ObjSetEx(SPR_DEBUG_TL, 9, l, t, 1.0f, 1.0f, 0, r, g, b, 255, 0.0f, 0, 0, -1, -1);
    ObjSetEx(SPR_DEBUG_BR, 9, rt, bt, 1.0f, 1.0f, 0, r, g, b, 255, 0.0f, 0, 0, -1, -1);
    ObjSetEx(SPR_DEBUG_BL, 9, l, bt, 1.0f, 1.0f, 0, r, g, b, 255, 0.0f, 0, 0, -1, -1);
    ObjSetEx(SPR_DEBUG_TR, 9, rt, t, 1.0f, 1.0f, 0, r, g, b, 255, 0.0f, 0, 0, -1, -1);
  }
}
