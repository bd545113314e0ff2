// The collision table: every object registers its boxes during its update,
// then one pair pass calls the damage handlers of both parties.
#include "act/collision.h"

#include <climits>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/item.h"
#include "act/player.h"
#include "act/plyshot.h"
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

static bool EdgesOverlap(const BoxEdges& a, const BoxEdges& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Strict overlap: boxes whose edges only touch do not collide.
int collision_overlap(const CollisionEntry& a, const CollisionEntry& b) {
  return EdgesOverlap(EdgesOf(a), EdgesOf(b)) ? 1 : 0;
}

// The partners one kind of entry is tested against: used entries of one role
// in index order, with their edges packed alongside, edge by edge, for a
// tight inner loop. Eight more than the table holds, which never overlap
// anything, let the loop take up to eight at a time.
struct PartnerList {
  enum { CAP = COLLISION_MAX + 8 };
  int n;
  bool narrow;  // every edge fits in 32 bits, and so do the copies below
  int index[CAP];
  int64_t left[CAP], right[CAP], top[CAP], bottom[CAP];
  int32_t left32[CAP], right32[CAP], top32[CAP], bottom32[CAP];
};

static bool Fits32(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX;
}

static PartnerList s_enemies;       // every enemy box
static PartnerList s_enemy_bodies;  // enemy boxes with flag 0
static PartnerList s_players;
static int s_outer[COLLISION_MAX];  // entries that start an inner loop
static BoxEdges s_outer_edges[COLLISION_MAX];

static void AddPartner(PartnerList& list, int i, const BoxEdges& e) {
  list.index[list.n] = i;
  list.left[list.n] = e.left;
  list.right[list.n] = e.right;
  list.top[list.n] = e.top;
  list.bottom[list.n] = e.bottom;
  list.left32[list.n] = static_cast<int32_t>(e.left);
  list.right32[list.n] = static_cast<int32_t>(e.right);
  list.top32[list.n] = static_cast<int32_t>(e.top);
  list.bottom32[list.n] = static_cast<int32_t>(e.bottom);
  list.narrow = list.narrow && Fits32(e.left) && Fits32(e.right) && Fits32(e.top) &&
                Fits32(e.bottom);
  list.n++;
}

// After the last partner: boxes that overlap nothing (left of them is right
// of everything).
static void EndPartners(PartnerList& list) {
  for (int k = list.n; k < list.n + 8; ++k) {
    list.index[k] = -1;
    list.left[k] = list.top[k] = INT64_MAX;
    list.right[k] = list.bottom[k] = INT64_MIN;
    list.left32[k] = list.top32[k] = INT32_MAX;
    list.right32[k] = list.bottom32[k] = INT32_MIN;
  }
}

static bool s_simd = true;  // several boxes at a time where the processor can

void SetCollisionSimd(bool on) {
  s_simd = on;
}

// Calls hit(j) for every partner j overlapping box a, in index order.
template <class Hit>
static void ForOverlapsPlain(const PartnerList& list, const BoxEdges& a, Hit hit) {
  for (int m = 0; m < list.n; ++m) {
    // All four comparisons at once: the result is rarely true.
    const bool overlap = (a.left < list.right[m]) & (list.left[m] < a.right) &
                         (a.top < list.bottom[m]) & (list.top[m] < a.bottom);
    if (overlap) hit(list.index[m]);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Lanes of 32 bits (kNarrow) or of 64.
#define TESSAROON_AVX2 __attribute__((target("avx2"), always_inline)) static inline
template <bool kNarrow>
TESSAROON_AVX2 __m256i AllLanes(int64_t v) {
  if constexpr (kNarrow) return _mm256_set1_epi32(static_cast<int32_t>(v));
  return _mm256_set1_epi64x(v);
}
template <bool kNarrow>
TESSAROON_AVX2 __m256i Lanes(const int32_t* v32, const int64_t* v64, int m) {
  if constexpr (kNarrow) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v32 + m));
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v64 + m));
}
// x < y, lane by lane, as y > x.
template <bool kNarrow>
TESSAROON_AVX2 __m256i Less(__m256i x, __m256i y) {
  if constexpr (kNarrow) return _mm256_cmpgt_epi32(y, x);
  return _mm256_cmpgt_epi64(y, x);
}
template <bool kNarrow>
TESSAROON_AVX2 unsigned LaneBits(__m256i v) {
  if constexpr (kNarrow) return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(v)));
  return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(v)));
}
#undef TESSAROON_AVX2

// The same, several partners at a time: eight where every edge fits in 32
// bits (kNarrow), else four. Which of them overlap is found for the whole
// list first, without a call in the loop, then the hits are called.
template <bool kNarrow, class Hit>
__attribute__((target("avx2"))) static void ForOverlapsAvx2(const PartnerList& list,
                                                            const BoxEdges& a, Hit hit) {
  enum { LANES = kNarrow ? 8 : 4 };
  const __m256i al = AllLanes<kNarrow>(a.left), ar = AllLanes<kNarrow>(a.right);
  const __m256i at = AllLanes<kNarrow>(a.top), ab = AllLanes<kNarrow>(a.bottom);
  enum { BLOCKS = (PartnerList::CAP + LANES - 1) / LANES, WORDS = (BLOCKS + 63) / 64 };
  unsigned char over[BLOCKS];
  uint64_t with_hits[WORDS] = {};  // a bit per block with a hit
  const int blocks = (list.n + LANES - 1) / LANES;
  for (int q = 0; q < blocks; ++q) {
    const int m = q * LANES;
    const __m256i l = Lanes<kNarrow>(list.left32, list.left, m);
    const __m256i r = Lanes<kNarrow>(list.right32, list.right, m);
    const __m256i t = Lanes<kNarrow>(list.top32, list.top, m);
    const __m256i b = Lanes<kNarrow>(list.bottom32, list.bottom, m);
    const __m256i hits =
        _mm256_and_si256(_mm256_and_si256(Less<kNarrow>(al, r), Less<kNarrow>(l, ar)),
                         _mm256_and_si256(Less<kNarrow>(at, b), Less<kNarrow>(t, ab)));
    const unsigned mask = LaneBits<kNarrow>(hits);
    over[q] = static_cast<unsigned char>(mask);
    with_hits[q >> 6] |= static_cast<uint64_t>(mask != 0) << (q & 63);
  }
  for (int w = 0; w < (blocks + 63) / 64; ++w)
    for (uint64_t qs = with_hits[w]; qs != 0; qs &= qs - 1) {
      const int q = w * 64 + __builtin_ctzll(qs);
      for (unsigned bits = over[q]; bits != 0; bits &= bits - 1)
        hit(list.index[q * LANES + __builtin_ctz(bits)]);
    }
}
#endif

template <class Hit>
static void ForOverlaps(const PartnerList& list, const BoxEdges& a, Hit hit) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (list.n >= 8 && s_simd && HasAvx2()) {  // the player alone is quicker tested plainly
    if (list.narrow && Fits32(a.left) && Fits32(a.right) && Fits32(a.top) && Fits32(a.bottom))
      ForOverlapsAvx2<true>(list, a, hit);
    else
      ForOverlapsAvx2<false>(list, a, hit);
    return;
  }
#endif
  ForOverlapsPlain(list, a, hit);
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
  EndPartners(s_enemies);
  EndPartners(s_enemy_bodies);
  EndPartners(s_players);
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
