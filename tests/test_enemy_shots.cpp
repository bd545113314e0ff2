// Enemy shots: the bullet primitives, the shot pass with its bullet clear, and
// the ten attack programs seen as the shots they create.
#include <gtest/gtest.h>

#include <vector>

#include "act/act.h"
#include "act/attack.h"
#include "act/collision.h"
#include "act/dirmove.h"
#include "act/effect.h"
#include "act/enemy.h"
#include "act/eneshot.h"
#include "act/item.h"
#include "act/object.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "support/enemy_support.h"

namespace {

// Drives the enemy shot code against fixed expected values: first the calls that lay out single
// shots, columns and fans, then the per-frame pass, then one tick of each enemy attack type. All
// of it works on the shared global arrays and counters, so the fixture resets play before each
// test, and table-driven tests reset again or clear the shots between cases. Live shots are read
// back as a list of position, direction and speed and compared in order, so the order of creation
// is part of what is checked. Directions run 1024 to a turn, with 0 up, 256 right, 512 down and
// 768 left, and positions are in hundredths of a pixel.
class EneshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnemyResetPlay();
    player[0].life = 120;
    player[0].x = 10000;
    player[0].y = 18000;
  }
};

// Keeps the order of the list, so a fan laid out from the wrong end fails even when it holds the
// right directions.
std::vector<int> Dirs(const std::vector<ShotSeen>& shots) {
  std::vector<int> d;
  for (const auto& s : shots) d.push_back(s.dir);
  return d;
}

// One call of BulletWay and the directions it must give, in creation order and already wrapped
// into 0 to 1023.
struct FanCase {
  int dir, count, step;
  std::vector<int> dirs;
};

TEST_F(EneshotTest, FanDirections) {
  std::vector<int> ring16, ring32;
  for (int i = 0; i < 16; ++i) ring16.push_back(32 + 64 * i);            // 512 -/+ 32, 96, ... 480
  for (int i = 0; i < 32; ++i) ring32.push_back((528 + 32 * i) % 1024);  // 0 -/+ 16 ... 496
  // An odd count puts its middle shot on dir, an even count straddles it. With dir 10, count 4 and
  // step 30 the first is 10 + 15 - 60 = -35, wrapped to 989, then 1019, 25 and 55. An odd step
  // halves downwards: 100 + 16 - 33 = 83. A count of zero or below creates nothing, and a step of
  // 0 stacks the shots on one direction.
  const FanCase cases[] = {
      {100, 2, 32, {84, 116}},
      {100, 2, 33, {83, 116}},
      {-50, 3, 341, {633, 974, 291}},
      {0, 1, 0, {0}},
      {-5, 1, 7, {1019}},
      {1030, 1, 0, {6}},
      {0, 0, 32, {}},
      {0, -1, 32, {}},
      {1000, 3, 40, {960, 1000, 16}},
      {10, 4, 30, {989, 1019, 25, 55}},
      {512, 16, 64, ring16},
      {0, 32, 32, ring32},
      {700, 3, 0, {700, 700, 700}},
  };
  for (const FanCase& c : cases) {
    // Without this the shots of the previous case would still be live and would appear in the
    // list.
    ClearShots();
    BulletWay(0, 12300, 4500, c.dir, 321, c.count, c.step);
    std::vector<ShotSeen> shots = LiveShots();
    EXPECT_EQ(Dirs(shots), c.dirs) << "dir " << c.dir << " count " << c.count;
    for (const auto& s : shots) {
      EXPECT_EQ(s.x, 12300);
      EXPECT_EQ(s.y, 4500);
      EXPECT_EQ(s.speed, 321);
    }
  }
}

TEST_F(EneshotTest, ColumnsAndFansOfColumns) {
  BulletTat(0, 100, 200, 300, 600, 5, 100);
  std::vector<ShotSeen> expect;
  // The step is added to the speed and the direction stays the same: five shots at 600, 700, 800,
  // 900 and 1000.
  for (int s = 600; s <= 1000; s += 100) expect.push_back({100, 200, 300, s});
  EXPECT_EQ(LiveShots(), expect);

  ClearShots();
  BulletTat(0, 100, 200, -20, 100, 2, 10);  // the column's direction is not wrapped
  EXPECT_EQ(LiveShots(), (std::vector<ShotSeen>{{100, 200, -20, 100}, {100, 200, -20, 110}}));
  ClearShots();
  BulletTat(0, 100, 200, 0, 100, 0, 10);
  EXPECT_TRUE(LiveShots().empty());

  ClearShots();
  BulletWayTat(0, 5, 6, 768, 300, 3, 40, 3, 50);
  expect.clear();
  // Direction is the outer loop: the whole column at 728 comes first, then 768, then 808, three
  // speeds in each.
  for (int d : {728, 768, 808})
    for (int s : {300, 350, 400}) expect.push_back({5, 6, d, s});
  EXPECT_EQ(LiveShots(), expect);

  ClearShots();
  Bullet(0, 7, 8, 1500, 40);  // one shot, direction as given
  EXPECT_EQ(LiveShots(), (std::vector<ShotSeen>{{7, 8, 1500, 40}}));
}

TEST_F(EneshotTest, CreationTakesTheFirstFreeRecordWithFlashAndCount) {
  // Record 0 is taken and record 1 is free but carries an old age, so creation must both skip to
  // record 1 and set its age back to 0.
  eneshot[0].life = 1;
  eneshot[1].life = 0;
  eneshot[1].age = 50;
  create_eneshot(1, 3000, 4000, 200, 700);
  const CharctarBuffer& s = eneshot[1];
  EXPECT_EQ(s.life, 1);
  EXPECT_EQ(s.x, 3000);
  EXPECT_EQ(s.y, 4000);
  EXPECT_EQ(s.dir, 200);
  EXPECT_EQ(s.speed, 700);
  EXPECT_EQ(s.type, 1);
  EXPECT_EQ(s.power, 1);
  EXPECT_EQ(s.margin, 32);
  EXPECT_EQ(s.hit_w, 800);
  EXPECT_EQ(s.hit_h, 800);
  EXPECT_EQ(s.age, 0);
  EXPECT_EQ(GetSaveDate(SAVE_ENEMY_BULLET), 1);
  ASSERT_EQ(CountLive(effect, EFFECT_MAX), 1);
  EXPECT_EQ(effect[0].type, EFF_ENE_FLASH);
  EXPECT_EQ(effect[0].x, 3000);
  EXPECT_EQ(effect[0].y, 4000);
  EXPECT_EQ(effect[0].dir, 0);
  EXPECT_EQ(effect[0].speed, 0);

  // A full pool: no shot, no flash, no count.
  for (auto& e : eneshot) e.life = 1;
  // The counter and the flash must depend on a record having been found, so both stay at 1 from
  // the first creation.
  create_eneshot(0, 1, 1, 1, 1);
  EXPECT_EQ(GetSaveDate(SAVE_ENEMY_BULLET), 1);
  EXPECT_EQ(CountLive(effect, EFFECT_MAX), 1);
}

TEST_F(EneshotTest, PassMovesCountsAndRegistersEveryShot) {
  create_eneshot(0, 30000, 18000, 256, 1000);
  create_eneshot(0, 63900, 18000, 256, 1000);  // leaves: 32 px + 1 beyond after 33 frames
  // Boxes are emptied before each pass, because the pass adds one for each shot. Left out, the
  // boxes of earlier frames would add to the counts checked below.
  move_delete_collision();
  move_eneshot();
  EXPECT_EQ(stage_info[SI_ENESHOTS], 2);
  EXPECT_EQ(eneshot[0].x, 31000);
  EXPECT_EQ(eneshot[0].y, 18000);
  EXPECT_EQ(eneshot[0].age, 1);
  ASSERT_EQ(CountBoxes(COL_ENESHOT), 2);
  // The box carries the shot's record number and its position after the move, 30000 + 1000, so
  // touching is judged where the shot now stands.
  EXPECT_EQ(collision[0].index, 0);
  EXPECT_EQ(collision[0].x, 31000);
  EXPECT_EQ(collision[0].w, 800);
  EXPECT_EQ(collision[0].h, 800);
  EXPECT_EQ(collision[0].flag, 0);
  EXPECT_EQ(collision[0].power, 1);
  eneshot[1].x = 64000 + 3200 - 1000;  // exactly 32 px beyond after the move: still inside
  move_delete_collision();
  move_eneshot();
  EXPECT_EQ(eneshot[1].life, 1);
  move_delete_collision();
  move_eneshot();
  // Out now, counted, and still registered in the frame it went.
  EXPECT_EQ(eneshot[1].life, 0);
  EXPECT_EQ(GetSaveDate(SAVE_OUT_BULLET), 1);
  EXPECT_EQ(CountBoxes(COL_ENESHOT), 2);
  // The shot that left is dead before this pass begins, so it is neither counted nor given a box.
  move_delete_collision();
  move_eneshot();
  EXPECT_EQ(stage_info[SI_ENESHOTS], 1);
  EXPECT_EQ(CountBoxes(COL_ENESHOT), 1);
}

// The timer and item type handed to BulletClaer, then the score items made and what both globals
// hold after one pass.
struct ClearCase {
  int timer, item_type;
  int items_made, timer_after, item_after;
};

TEST_F(EneshotTest, BulletClearCancelsIntoEffectsAndItems) {
  // The timer loses one a pass, and the item type is dropped when it gets to 0: 1 becomes 0 and
  // forgets the item, 3 becomes 2 and keeps it. With item type 0 the shots are cancelled but leave
  // no items. A timer that starts at 0 cancels nothing and leaves the item type alone.
  const ClearCase cases[] = {
      {1, ITEM_SCORE, 3, 0, 0},
      {3, ITEM_SCORE, 3, 2, ITEM_SCORE},
      {10, 0, 0, 9, 0},
      {0, ITEM_SCORE, 0, 0, ITEM_SCORE},
  };
  for (const ClearCase& c : cases) {
    // Starts each case from a fresh state, otherwise shots, items and the clear timer of the case
    // before would carry over.
    SetUp();
    create_eneshot(0, 20000, 10000, 512, 300);
    create_eneshot(0, 21000, 10000, 0, 200);
    create_eneshot(0, 22000, 10000, 256, 100);
    // Creating the shots left three flashes in the effects. Wiping them frees the first records,
    // so the copy of the first shot lands in effect[0] and can be checked by index.
    for (auto& e : effect) e = CharctarBuffer{};
    BulletClaer(c.timer, c.item_type);
    move_delete_collision();
    move_eneshot();
    SCOPED_TRACE(testing::Message() << "timer " << c.timer << " item " << c.item_type);
    EXPECT_EQ(CountLive(eneshot, ENESHOT_MAX), c.timer > 0 ? 0 : 3);
    EXPECT_EQ(CountType(item, ITEM_MAX, ITEM_SCORE), c.items_made);
    EXPECT_EQ(CountType(effect, EFFECT_MAX, EFF_CANCEL), c.timer > 0 ? 3 : 0);
    EXPECT_EQ(CountBoxes(COL_ENESHOT), 3);  // cancelled shots still touch in this frame
    EXPECT_EQ(Bullet_ClaerTimer, c.timer_after);
    EXPECT_EQ(Bullet_ClaerItem, c.item_after);
    if (c.timer > 0) {
      // Each cancelled shot leaves its fading copy with its own motion.
      EXPECT_EQ(effect[0].x, 20000);
      EXPECT_EQ(effect[0].y, 10300);
      EXPECT_EQ(effect[0].dir, 512);
      EXPECT_EQ(effect[0].speed, 300);
    }
    if (c.items_made) {
      // The item appears where the shot stands after its move, 22000 + 100. The three items follow
      // the order of the shots, so the third shot's item is at index 2.
      EXPECT_EQ(item[2].x, 22100);
      EXPECT_EQ(item[2].y, 10000);
    }
  }
}

// The move takes x from -3150 to -3250, past the limit at -3200. Being cancelled does not skip the
// check for leaving, so the one shot yields both an effect and a count.
TEST_F(EneshotTest, CancelledAndOutsideCountsAsOut) {
  create_eneshot(0, -3150, 18000, 768, 100);  // 32.5 px beyond the left edge after the move
  BulletClaer(5, 0);
  move_delete_collision();
  move_eneshot();
  EXPECT_EQ(CountType(effect, EFFECT_MAX, EFF_CANCEL), 1);
  EXPECT_EQ(GetSaveDate(SAVE_OUT_BULLET), 1);
}

TEST_F(EneshotTest, ShotTouchingThePlayerIsUsedUp) {
  create_eneshot(0, 10000, 18000, 0, 0);
  CollisionEntry self = EntryOf(COL_ENESHOT, 0, eneshot[0]);
  // A copy, so giving it power leaves the real player record as it was.
  CharctarBuffer p = player[0];
  p.power = 1;
  CollisionEntry other = EntryOf(COL_PLAYER, 0, p);
  SeteneshotDamege(self, other);
  EXPECT_EQ(eneshot[0].life, 0);
  // A shot spent on the player did not leave the screen, so it must not be counted as out.
  EXPECT_EQ(GetSaveDate(SAVE_OUT_BULLET), 0);
  EXPECT_EQ(CountLive(effect, EFFECT_MAX), 1);  // only the creation flash
}

// ---- Attack programs ----------------------------------------------------------

struct Ctx {
  // The enemy's position and FigDir's result for that point; the expected shots are written
  // relative to these.
  int x, y, d;
};
// A plain function pointer, so the lambdas in the table must not capture. They get what varies
// through the arguments: the context and the random draws in the order they are made.
typedef std::vector<ShotSeen> (*Expect)(const Ctx&, const std::vector<int>&);

// A fan as the primitive lays it out: count shots step apart, centred on dir.
std::vector<ShotSeen> Fan(int x, int y, int dir, int speed, int count, int step) {
  std::vector<ShotSeen> out;
  // With dir 100, count 2 and step 32 the even branch gives 100 + 16 - 32 = 84, then 116. With
  // count 3, dir 1000 and step 40 the odd branch starts at 960.
  int first = count % 2 ? dir - step * (count / 2) : dir + step / 2 - step * (count / 2);
  for (int i = 0; i < count; ++i) {
    int d = first + i * step;
    // One turn is added at most, which is enough while the first direction is not below -1024. The
    // remainder on the next line handles directions past the top.
    if (d < 0) d += 1024;
    out.push_back({x, y, d % 1024, speed});
  }
  return out;
}
// Directions are passed through unwrapped, as BulletTat does with -20.
std::vector<ShotSeen> Col(int x, int y, int dir, int speed, int count, int step) {
  std::vector<ShotSeen> out;
  for (int i = 0; i < count; ++i) out.push_back({x, y, dir, speed + i * step});
  return out;
}
std::vector<ShotSeen> Cat(std::vector<ShotSeen> a, const std::vector<ShotSeen>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<ShotSeen> Cat(std::vector<ShotSeen> a, const std::vector<ShotSeen>& b,
                          const std::vector<ShotSeen>& c) {
  return Cat(Cat(a, b), c);
}

// One tick of one attack type: k goes into the enemy's burst_left, red into the stage's red mode,
// and work_a is given before and checked after the tick.
struct AttackCase {
  const char* name;
  int type, red, k, work_a, work_a_after;
  std::vector<int> draws;  // the funcRand ranges the tick draws, in order
  Expect expect;
};

// The direction handed to enemy_attack. Only the two type 1 cases expect it in their shots; the
// others use their own aim or fixed angles.
const int kLead = 123;

TEST_F(EneshotTest, AttackProgramsCreateTheirShots) {
  // clang-format off
  const AttackCase cases[] = {
      {"1 lead", 1, 0, 50, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) {
         return std::vector<ShotSeen>{{c.x, c.y, kLead, 200}};
       }},
      {"1 red", 1, 1, 50, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) {
         return std::vector<ShotSeen>{{c.x, c.y, kLead, 800}};
       }},
      {"2", 2, 0, 50, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) {
         // Nine shots, column by column: 40 to one side, straight at the aim, 40 to the other,
         // each at 300, 350 and 400.
         return Cat(Col(c.x, c.y, c.d - 40, 300, 3, 50), Col(c.x, c.y, c.d, 300, 3, 50),
                    Col(c.x, c.y, c.d + 40, 300, 3, 50));
       }},
      {"2 red", 2, 1, 50, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) {
         // Red doubles both the base speed and the step, so each column runs 600, 700, 800.
         return Cat(Col(c.x, c.y, c.d - 40, 600, 3, 100), Col(c.x, c.y, c.d, 600, 3, 100),
                    Col(c.x, c.y, c.d + 40, 600, 3, 100));
       }},
      {"3", 3, 0, 50, 0, 0, {60, 60},
       [](const Ctx& c, const std::vector<int>& r) {
         // Three pairs, each 16 either side of its centre. The first is centred on the aim; the
         // others are shifted by a draw less 30, so a draw of 0 shifts by -30. The first draw
         // belongs to the pair at 150, the second to the pair at 200.
         return Cat(Fan(c.x, c.y, c.d, 100, 2, 32), Fan(c.x, c.y, c.d + r[0] - 30, 150, 2, 32),
                    Fan(c.x, c.y, c.d + r[1] - 30, 200, 2, 32));
       }},
      {"3 red", 3, 1, 50, 0, 0, {60, 60},
       [](const Ctx& c, const std::vector<int>& r) {
         // Red adds 100 to each speed here instead of doubling it.
         return Cat(Fan(c.x, c.y, c.d, 200, 2, 32), Fan(c.x, c.y, c.d + r[0] - 30, 250, 2, 32),
                    Fan(c.x, c.y, c.d + r[1] - 30, 300, 2, 32));
       }},
      {"4 k180", 4, 0, 180, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) {
         // The outer pair flies 64 either side of the aim. At k 180 the three faster shots have
         // step 0 and lie on top of each other; at 190 they are 40 apart, and at 185 only the pair
         // is fired.
         return Cat(Fan(c.x, c.y, c.d, 200, 2, 128), Fan(c.x, c.y, c.d, 300, 3, 0));
       }},
      {"4 k190", 4, 0, 190, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) {
         return Cat(Fan(c.x, c.y, c.d, 200, 2, 128), Fan(c.x, c.y, c.d, 300, 3, 40));
       }},
      {"4 k185", 4, 0, 185, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) { return Fan(c.x, c.y, c.d, 200, 2, 128); }},
      {"4 red k190", 4, 1, 190, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) {
         // Red treats the two parts differently: the pair goes from 200 to 300, the three aimed
         // shots from 300 to 600.
         return Cat(Fan(c.x, c.y, c.d, 300, 2, 128), Fan(c.x, c.y, c.d, 600, 3, 40));
       }},
      {"5 k180", 5, 0, 180, 0, 0, {512},
       [](const Ctx& c, const std::vector<int>& r) {
         // The slow shot strays by a draw less 256, up to about a quarter turn either way. The
         // fast aimed one comes at k 180 and 0 but not at 181.
         return std::vector<ShotSeen>{{c.x, c.y, c.d + r[0] - 256, 50}, {c.x, c.y, c.d, 400}};
       }},
      {"5 k181", 5, 0, 181, 0, 0, {512},
       [](const Ctx& c, const std::vector<int>& r) {
         return std::vector<ShotSeen>{{c.x, c.y, c.d + r[0] - 256, 50}};
       }},
      {"5 red k0", 5, 1, 0, 0, 0, {512},
       [](const Ctx& c, const std::vector<int>& r) {
         return std::vector<ShotSeen>{{c.x, c.y, c.d + r[0] - 256, 100}, {c.x, c.y, c.d, 800}};
       }},
      {"6 k169 first", 6, 0, 169, 0, 1, {},
       [](const Ctx& c, const std::vector<int>&) {
         // Two fans start 100 pixels below and above the enemy, and each takes its aim from its
         // own starting point, not from the enemy's. The tick also raises work_a; k 170 sets it
         // back to 0 without firing, and 171 leaves it alone.
         return Cat(Fan(c.x, c.y + 10000, FigDir(c.x, c.y + 10000), 70, 5, 64),
                    Fan(c.x, c.y - 10000, FigDir(c.x, c.y - 10000), 70, 5, 64));
       }},
      {"6 k160 tenth", 6, 0, 160, 9, 10, {},
       [](const Ctx& c, const std::vector<int>&) {
         // The tenth volley is 180 faster than the first, which is 20 for each of the nine volleys
         // between: 70 becomes 250.
         return Cat(Fan(c.x, c.y + 10000, FigDir(c.x, c.y + 10000), 250, 5, 64),
                    Fan(c.x, c.y - 10000, FigDir(c.x, c.y - 10000), 250, 5, 64));
       }},
      {"6 red k169", 6, 1, 169, 0, 1, {},
       [](const Ctx& c, const std::vector<int>&) {
         return Cat(Fan(c.x, c.y + 10000, FigDir(c.x, c.y + 10000), 200, 5, 64),
                    Fan(c.x, c.y - 10000, FigDir(c.x, c.y - 10000), 200, 5, 64));
       }},
      {"6 k170 reset", 6, 0, 170, 7, 0, {},
       [](const Ctx&, const std::vector<int>&) { return std::vector<ShotSeen>{}; }},
      {"6 k171 idle", 6, 0, 171, 7, 7, {},
       [](const Ctx&, const std::vector<int>&) { return std::vector<ShotSeen>{}; }},
      {"7 k180", 7, 0, 180, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) {
         // The ring closes, as 16 times 64 is a full turn; the fan of 15 spans 560 and leaves a
         // gap behind. The ring is created first. At 190 only the fan comes, at 185 neither.
         return Cat(Fan(c.x, c.y, c.d, 500, 16, 64), Fan(c.x, c.y, c.d, 300, 15, 40));
       }},
      {"7 k190", 7, 0, 190, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) { return Fan(c.x, c.y, c.d, 300, 15, 40); }},
      {"7 k185", 7, 0, 185, 0, 0, {},
       [](const Ctx&, const std::vector<int>&) { return std::vector<ShotSeen>{}; }},
      {"7 red k180", 7, 1, 180, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) {
         return Cat(Fan(c.x, c.y, c.d, 1000, 16, 64), Fan(c.x, c.y, c.d, 600, 15, 40));
       }},
      {"8 k169", 8, 0, 169, 0, 1, {},
       [](const Ctx& c, const std::vector<int>&) {
         // Each fan is three shots about a third of a turn apart, as 1024 / 3 is 341 and a bit.
         // The two sides turn in opposite directions, centred on 50 and -50.
         return Cat(Fan(c.x + 5400, c.y - 1400, 50, 90, 3, 341),
                    Fan(c.x - 5400, c.y - 1400, -50, 90, 3, 341));
       }},
      {"8 k160 with columns", 8, 0, 160, 9, 10, {},
       [](const Ctx& c, const std::vector<int>&) {
         // By the tenth volley the centres have turned to 50 times 10, and the speed has grown by
         // 40 a volley: 90 + 9 * 40 = 450. Both fans are created before either column.
         return Cat(Cat(Fan(c.x + 5400, c.y - 1400, 500, 450, 3, 341),
                        Fan(c.x - 5400, c.y - 1400, -500, 450, 3, 341)),
                    Col(c.x + 5400, c.y - 1400, FigDir(c.x + 5400, c.y + 1400), 300, 5, 100),
                    Col(c.x - 5400, c.y - 1400, FigDir(c.x - 5400, c.y + 1400), 300, 5, 100));
       }},
      {"8 k190 columns only", 8, 0, 190, 4, 4, {},
       [](const Ctx& c, const std::vector<int>&) {
         // No fans at this k, and work_a stays at 4: in these cases it moves only when fans are
         // fired.
         return Cat(Col(c.x + 5400, c.y - 1400, FigDir(c.x + 5400, c.y + 1400), 300, 5, 100),
                    Col(c.x - 5400, c.y - 1400, FigDir(c.x - 5400, c.y + 1400), 300, 5, 100));
       }},
      {"8 red k169", 8, 1, 169, 0, 1, {},
       [](const Ctx& c, const std::vector<int>&) {
         // Red doubles the speed and leaves the angles as they are.
         return Cat(Fan(c.x + 5400, c.y - 1400, 50, 180, 3, 341),
                    Fan(c.x - 5400, c.y - 1400, -50, 180, 3, 341));
       }},
      {"9 first", 9, 0, 199, 0, 1, {},
       [](const Ctx& c, const std::vector<int>&) {
         // work_a is raised before it is used: from 0 it becomes 1, and the centres are 3 and 5
         // times that. The two fans therefore turn at different rates.
         return Cat(Fan(c.x, c.y, 3, 300, 3, 341), Fan(c.x, c.y, 5, 400, 3, 341));
       }},
      {"9 after 1000 ticks", 9, 0, 3, 999, 1000, {},
       [](const Ctx& c, const std::vector<int>&) {
         // Centres 3000 and 5000 come out wrapped: 952 and 904.
         return Cat(Fan(c.x, c.y, 952, 300, 3, 341), Fan(c.x, c.y, 904, 400, 3, 341));
       }},
      {"9 red", 9, 1, 100, 0, 1, {},
       [](const Ctx& c, const std::vector<int>&) {
         return Cat(Fan(c.x, c.y, 3, 600, 3, 341), Fan(c.x, c.y, 5, 800, 3, 341));
       }},
      {"10 k162 both", 10, 0, 162, 0, 0, {128},
       [](const Ctx& c, const std::vector<int>& r) {
         // The ring of 32 is centred on the aim and only the fan is shifted, by a draw less 64.
         // The draw belongs to the fan: the k 170 cases fire the ring alone and must draw nothing.
         return Cat(Fan(c.x, c.y, c.d, 500, 32, 32), Fan(c.x, c.y, c.d + r[0] - 64, 300, 15, 40));
       }},
      {"10 k180 fan", 10, 0, 180, 0, 0, {128},
       [](const Ctx& c, const std::vector<int>& r) {
         return Fan(c.x, c.y, c.d + r[0] - 64, 300, 15, 40);
       }},
      {"10 k170 ring", 10, 0, 170, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) { return Fan(c.x, c.y, c.d, 500, 32, 32); }},
      {"10 k199 none", 10, 0, 199, 0, 0, {},
       [](const Ctx&, const std::vector<int>&) { return std::vector<ShotSeen>{}; }},
      {"10 red k170", 10, 1, 170, 0, 0, {},
       [](const Ctx& c, const std::vector<int>&) { return Fan(c.x, c.y, c.d, 1000, 32, 32); }},
      {"other type", 11, 0, 100, 0, 0, {},
       [](const Ctx&, const std::vector<int>&) { return std::vector<ShotSeen>{}; }},
  };
  // clang-format on
  for (const AttackCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Moved before the aim is prepared and the context is built, so that the tick and the expected
    // directions refer to the same player position.
    player[0].x = 12000;
    player[0].y = 30000;
    stage_info[SI_RED_MODE] = c.red;
    prepare_enemy_aim();
    create_enemy(c.type, 50000, 18000, 768, 0, 0, MOVE_NONE);
    // Set after create_enemy, so the tick sees the values of the case and not those of a new
    // enemy.
    enemy[0].burst_left = c.k;
    enemy[0].work_a = c.work_a;
    Ctx ctx{50000, 18000, FigDir(50000, 18000)};
    // The draws the tick must make, and where the generator must stand after them.
    std::vector<int> r = PeekRand(c.draws);
    // Makes the listed draws once to learn where the generator ends up, then rewinds, so the
    // attack draws the same numbers as those in r. This relies on PeekRand leaving the generator
    // where it found it.
    uint32_t before = funcRandGetState();
    for (int n : c.draws) funcRand(n);
    uint32_t after = funcRandGetState();
    funcRandSetState(before);
    enemy_attack(0, kLead);
    EXPECT_EQ(LiveShots(), c.expect(ctx, r));
    // Catches a draw too many, too few or from another range even when the shots look right; it
    // would shift every later random number in the game.
    EXPECT_EQ(funcRandGetState(), after);
    EXPECT_EQ(enemy[0].work_a, c.work_a_after);
  }
}

}  // namespace
