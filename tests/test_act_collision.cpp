// The collision table and the pair pass: which handlers run, and in what order.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "act/collision.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/item.h"
#include "act/player.h"
#include "act/plyshot.h"

namespace {

// One handler call as the pass reported it. The entries are held by value, so a stored call stays
// the same when the table is changed or cleared later.
struct Call {
  CollisionDamegeFn fn;
  CollisionEntry self, other;
};

std::vector<Call> g_calls;

// Callback for the pair pass: it stores the chosen handler and both boxes without calling fn, so
// no damage is applied and the table keeps its state between two passes.
void Record(CollisionDamegeFn fn, CollisionEntry self, CollisionEntry other) {
  g_calls.push_back({fn, self, other});
}

bool SameEntry(const CollisionEntry& a, const CollisionEntry& b) {
  return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// The pass written as the plain double loop over the whole table.
void LiteralPass() {
  // The outer index picks the box that starts a pair and the inner one its partner, so calls are
  // ordered by starter entry first and partner entry second. An entry whose used is 0 or negative
  // is free.
  for (int i = 0; i < COLLISION_MAX; ++i) {
    const CollisionEntry a = collision[i];
    if (a.used <= 0) continue;
    for (int j = 0; j < COLLISION_MAX; ++j) {
      const CollisionEntry b = collision[j];
      if (a.type == COL_PLYSHOT) {
        if (b.type == COL_ENEMY && b.used > 0 && collision_overlap(a, b)) {
          Record(SetplyshotDamege, a, b);
          Record(SetEnemyDamege, b, a);
        }
      } else if (a.type == COL_ENESHOT) {
        if (b.type == COL_PLAYER && b.used > 0 && collision_overlap(a, b)) {
          Record(SeteneshotDamege, a, b);
          Record(SetplayerDamege, b, a);
        }
      } else if (a.type == COL_PLAYER) {
        // Only an enemy box with flag 0 counts for body contact, whereas a player shot above
        // accepts either flag.
        if (b.type == COL_ENEMY && b.used > 0 && b.flag == 0 && collision_overlap(a, b)) {
          Record(SetplayerDamege, a, b);
          Record(SetEnemyDamege, b, a);
        }
      } else if (a.type == COL_ITEM) {
        if (b.type == COL_PLAYER && b.used > 0 && collision_overlap(a, b)) {
          Record(SetItemDamege, a, b);
        }
      }
    }
  }
}

class ActCollision : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_collision();
    g_calls.clear();
  }
  void TearDown() override { clear_collision(); }
  std::vector<Call> Pass() {
    g_calls.clear();
    move_collision_pass(Record);
    return g_calls;
  }
};

TEST_F(ActCollision, OverlapIsStrictOnAllFourSides) {
  struct Case {
    CollisionEntry b;
    int overlap;
  } cases[] = {
      {{1, 3, 0, 2000, 0, 2000, 2000, 0, 0}, 0},  // right edge touches left edge
      {{1, 3, 0, 1999, 0, 2000, 2000, 0, 0}, 1},
      {{1, 3, 0, -2000, 0, 2000, 2000, 0, 0}, 0},
      {{1, 3, 0, 0, 2000, 2000, 2000, 0, 0}, 0},  // bottom touches top
      {{1, 3, 0, 0, -1999, 2000, 2000, 0, 0}, 1},
      {{1, 3, 0, 1001, 0, 3, 3, 0, 0}, 0},  // half of 3 truncates to 1: 1000 vs 1000
      {{1, 3, 0, 1000, 0, 3, 3, 0, 0}, 1},
  };
  // This box spans -1000 to 1000 on both axes. With x at 1999, the other box starts at 999 and
  // overlaps by one; at 2000 it starts at 1000 and only touches. Each case is checked in both
  // argument orders, since the result must not depend on which box comes first.
  const CollisionEntry a = {1, 2, 0, 0, 0, 2000, 2000, 0, 0};
  for (const Case& c : cases) {
    EXPECT_EQ(collision_overlap(a, c.b), c.overlap) << c.b.x << "," << c.b.y;
    EXPECT_EQ(collision_overlap(c.b, a), c.overlap) << c.b.x << "," << c.b.y;
  }
}

TEST_F(ActCollision, RegistrationFillsFromTheBottomAndDropsWhenFull) {
  set_collision(COL_PLAYER, 0, 100, 200, 30, 40, 1, 7);
  const CollisionEntry first = {1, COL_PLAYER, 0, 100, 200, 30, 40, 1, 7};
  EXPECT_TRUE(SameEntry(collision[0], first));
  for (int i = 1; i < COLLISION_MAX; ++i) set_collision(COL_ENESHOT, i, i, 0, 800, 800, 0, 1);
  EXPECT_EQ(collision[COLLISION_MAX - 1].index, COLLISION_MAX - 1);
  CollisionEntry before[COLLISION_MAX];
  std::memcpy(before, collision, sizeof(before));
  set_collision(COL_ITEM, 9, 9, 9, 9, 9, 9, 9);
  EXPECT_EQ(std::memcmp(before, collision, sizeof(before)), 0);

  // Emptying frees every entry but keeps the words; the next box goes to entry 0.
  move_delete_collision();
  EXPECT_EQ(collision[0].used, 0);
  EXPECT_EQ(collision[5].index, 5);
  set_collision(COL_ITEM, 3, 1, 1, 1, 1, 1, 0);
  EXPECT_EQ(collision[0].type, COL_ITEM);
  EXPECT_EQ(collision[1].used, 0);

  // A table wiped by hand is filled from the bottom again.
  set_collision(COL_ITEM, 4, 1, 1, 1, 1, 1, 0);
  // Two boxes are registered at this point, so the next free entry would be 2. Zeroing the array
  // directly bypasses the module's own clearing, and the next box must still land in entry 0.
  std::memset(collision, 0, sizeof(collision));
  set_collision(COL_PLAYER, 0, 1, 1, 1, 1, 1, 0);
  EXPECT_EQ(collision[0].type, COL_PLAYER);
}

TEST_F(ActCollision, RecordCopiesByKind) {
  enemy[5] = CharctarBuffer{};
  enemy[5].life = 33;
  item[7] = CharctarBuffer{};
  item[7].x = 4242;
  EXPECT_EQ(GetCollisionType_to_CharctarBuffer(COL_ENEMY, 5).life, 33);
  EXPECT_EQ(GetCollisionType_to_CharctarBuffer(COL_ITEM, 7).x, 4242);
  const CharctarBuffer zero = {};
  for (int type : {0, 6, -1}) {
    CharctarBuffer r = GetCollisionType_to_CharctarBuffer(type, 5);
    EXPECT_EQ(std::memcmp(&r, &zero, sizeof(r)), 0) << type;
  }
  // ENEMY_MAX is one past the last valid index and must give the same zeroed record as an unknown
  // kind.
  CharctarBuffer r = GetCollisionType_to_CharctarBuffer(COL_ENEMY, ENEMY_MAX);
  EXPECT_EQ(std::memcmp(&r, &zero, sizeof(r)), 0);
  enemy[5] = CharctarBuffer{};
  item[7] = CharctarBuffer{};
}

TEST_F(ActCollision, ShotInsideTheInnerBoxHitsTwiceOuterFirst) {
  // The shot spans 28400 to 31600 in x, which overlaps both the outer box, 27600 to 32400, and the
  // inner one, 28800 to 31200. Each pair yields two calls, and the outer pair comes first because
  // its box was registered first.
  set_collision(COL_PLYSHOT, 4, 30000, 10000, 3200, 1600, 0, 1);
  set_collision(COL_ENEMY, 2, 30000, 10000, 4800, 4800, 1, 100);  // outer
  set_collision(COL_ENEMY, 2, 30000, 10000, 2400, 2400, 0, 100);  // inner
  std::vector<Call> calls = Pass();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].fn, SetplyshotDamege);
  EXPECT_EQ(calls[0].other.w, 4800);
  EXPECT_EQ(calls[1].fn, SetEnemyDamege);
  EXPECT_EQ(calls[1].self.w, 4800);
  EXPECT_EQ(calls[1].other.type, COL_PLYSHOT);
  EXPECT_EQ(calls[2].fn, SetplyshotDamege);
  EXPECT_EQ(calls[2].other.w, 2400);
  EXPECT_EQ(calls[3].fn, SetEnemyDamege);
  EXPECT_EQ(calls[3].self.w, 2400);

  // In the outer ring only: one pair.
  clear_collision();
  // The shot now starts at 31900 in x: left of the outer box's edge at 32400, but past the inner
  // one's at 31200.
  set_collision(COL_PLYSHOT, 4, 30000 + 3500, 10000, 3200, 1600, 0, 1);
  set_collision(COL_ENEMY, 2, 30000, 10000, 4800, 4800, 1, 100);
  set_collision(COL_ENEMY, 2, 30000, 10000, 2400, 2400, 0, 100);
  EXPECT_EQ(Pass().size(), 2u);
}

TEST_F(ActCollision, OneShotHitsEveryEnemyItOverlaps) {
  set_collision(COL_PLYSHOT, 0, 20000, 10000, 3200, 1600, 0, 1);
  set_collision(COL_ENEMY, 0, 19000, 10000, 2000, 2000, 0, 100);
  set_collision(COL_ENEMY, 1, 21000, 10000, 2000, 2000, 0, 100);
  std::vector<Call> calls = Pass();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].self.index, 0);
  EXPECT_EQ(calls[3].self.index, 1);
}

TEST_F(ActCollision, BodyContactOnlyWithInnerBoxes) {
  set_collision(COL_PLAYER, 0, 10000, 10000, 1600, 1600, 1, 1);
  // The player's right edge is at 10800. The outer box starts at 10100 and overlaps it, but has
  // flag 1; the inner box has flag 0 but starts at 11300.
  set_collision(COL_ENEMY, 0, 12500, 10000, 4800, 4800, 1, 100);  // outer reaches the player
  set_collision(COL_ENEMY, 0, 12500, 10000, 2400, 2400, 0, 100);  // inner does not
  EXPECT_TRUE(Pass().empty());

  set_collision(COL_ENEMY, 1, 11000, 10000, 2400, 2400, 0, 100);
  std::vector<Call> calls = Pass();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].fn, SetplayerDamege);
  EXPECT_EQ(calls[0].other.index, 1);
  EXPECT_EQ(calls[1].fn, SetEnemyDamege);
  EXPECT_EQ(calls[1].other.type, COL_PLAYER);
}

TEST_F(ActCollision, ShotsAndItemsMeetOnlyThePlayer) {
  set_collision(COL_ITEM, 3, 10000, 10000, 3200, 3200, 1, 0);
  set_collision(COL_PLAYER, 0, 10000, 10000, 1600, 1600, 1, 1);
  set_collision(COL_ENESHOT, 8, 10000, 10000, 800, 800, 0, 1);
  set_collision(COL_PLYSHOT, 1, 10000, 10000, 3200, 1600, 0, 1);  // no enemy: nothing
  std::vector<Call> calls = Pass();
  ASSERT_EQ(calls.size(), 3u);
  // Calls follow the table position of the starting box: the item in entry 0 gives one, the enemy
  // shot in entry 2 gives two, and the player in entry 1 gives none as no enemy is present.
  EXPECT_EQ(calls[0].fn, SetItemDamege);
  EXPECT_EQ(calls[0].self.index, 3);
  EXPECT_EQ(calls[1].fn, SeteneshotDamege);
  EXPECT_EQ(calls[2].fn, SetplayerDamege);
  EXPECT_EQ(calls[2].other.index, 8);
}

// A full table of every kind, crowded into a small area so that most boxes
// overlap: the pass makes exactly the calls of the double loop, in order,
// testing boxes several at a time or one at a time. In later rounds some
// boxes lie at the far ends of the coordinates (edges past 32 bits): shots,
// items and the like only, then any kind.
TEST_F(ActCollision, CallOrderEqualsTheFullDoubleLoop) {
  std::mt19937 rng(7);
  for (int round = 0; round < 8; ++round) {
    // Even rounds turn the switch on and odd ones off, so each value of far from 0 to 3 runs once
    // in both settings.
    SetCollisionSimd(round % 2 == 0);
    const int far = round / 2;  // 0, 1: none; 2: not the partners; 3: any
    for (int i = 0; i < COLLISION_MAX; ++i) {
      CollisionEntry& e = collision[i];
      e.used = static_cast<int>(rng() % 10) == 0 ? static_cast<int>(rng() % 2) - 1 : 1;
      e.type = static_cast<int>(rng() % 7);  // 0 and 6 are foreign kinds
      if (rng() % 8 == 0) e.type = COL_PLAYER;
      e.index = i;
      e.x = static_cast<int>(rng() % 20000);
      e.y = static_cast<int>(rng() % 20000);
      e.w = static_cast<int>(rng() % 4000);
      e.h = static_cast<int>(rng() % 4000);
      e.flag = static_cast<int>(rng() % 3);
      // The entry number goes into index and power, so two boxes that are otherwise alike still
      // compare as different.
      e.power = i;
      const bool partner = e.type == COL_ENEMY || e.type == COL_PLAYER;
      if (far >= 2 && (far == 3 || !partner) && rng() % 50 == 0) {
        e.x = rng() % 2 ? INT_MAX - static_cast<int>(rng() % 3000)
                        : INT_MIN + static_cast<int>(rng() % 3000);
        // With w at INT_MAX the half width is 1073741823, so an edge near INT_MAX leaves the
        // 32-bit range.
        e.w = rng() % 2 ? INT_MAX : static_cast<int>(rng() % 8000);
      }
    }
    std::vector<Call> fast = Pass();
    g_calls.clear();
    LiteralPass();
    std::vector<Call> literal = g_calls;
    // Guards against a round with too few overlaps to say anything about order.
    ASSERT_GT(literal.size(), 1000u);
    ASSERT_EQ(fast.size(), literal.size());
    for (size_t k = 0; k < fast.size(); ++k) {
      ASSERT_EQ(fast[k].fn, literal[k].fn) << k;
      ASSERT_TRUE(SameEntry(fast[k].self, literal[k].self)) << k;
      ASSERT_TRUE(SameEntry(fast[k].other, literal[k].other)) << k;
    }
  }
  // The last round, 7, leaves the switch off; later tests get it back on.
  SetCollisionSimd(true);
}

}  // namespace
