// Soak: a long run of seeded random input through every scene, drawing with
// the real pictures and playing the real sounds, with the game's invariants
// checked after each frame; short runs in 16 and 8 bits and in the doubled
// window. The suite runs a short one; `make soak` runs 1,000,000 frames
// under the sanitizers (TESSAROON_SOAK_FRAMES).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "act/act.h"
#include "act/collision.h"
#include "act/effect.h"
#include "act/object.h"
#include "frame/scene.h"
#include "headless/replay.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"
#include "support/support.h"

namespace {

// The soak's own generator, apart from the game's.
struct SoakInput {
  uint32_t seed = 20261218;
  uint32_t mask = 0;
  int hold = 0;
  uint32_t Next() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  }
};

void SoakKeys(int, RawInput* in, void* user) {
  SoakInput* s = static_cast<SoakInput*>(user);
  if (--s->hold <= 0) {
    static const int kEvents[] = {KEV_UP, KEV_DOWN,   KEV_LEFT,  KEV_RIGHT,
                                  KEV_OK, KEV_CANCEL, KEV_THIRD, KEV_FOURTH};
    s->mask = 0;
    for (int e : kEvents)
      if (s->Next() % 4 == 0) s->mask |= 1u << e;
    if (s->Next() % 64 == 0) s->mask |= 1u << (s->Next() % 2 ? KEV_VOLUME_UP : KEV_VOLUME_DOWN);
    s->hold = 1 + static_cast<int>(s->Next() % 30);
  }
  RawInputFromEvents(s->mask, in);
}

int LiveCount(const CharctarBuffer* pool, int n) {
  int live = 0;
  for (int i = 0; i < n; ++i) live += pool[i].life > 0;
  return live;
}

// The play scene's invariants after a frame; an empty string when all hold.
std::string PlayInvariants(int was_scene, int was_hitstop, int was_age, int was_life) {
  if (scene < ACT_START || scene > ACT_PAUSE) return "sub-state out of range";
  if (stage_info[SI_STAGE] < 0 || stage_info[SI_STAGE] > 5) return "stage index out of range";
  if (stage_info[SI_WAVE] < 0 || stage_info[SI_WAVE] > 4) return "wave index out of range";
  if (stage_info[SI_END_TIMER] < 0 || stage_info[SI_END_TIMER] > 180)
    return "end timer out of range";
  if (stage_info[SI_HUD_OFFSET] < 0 || stage_info[SI_HUD_OFFSET] > 40)
    return "HUD offset out of range";
  if (g_menu < 0 || g_menu > 2) return "pause cursor out of range";
  int difficulty = GetSaveDate(SAVE_DIFFICULTY);
  int cap = difficulty == 0 ? 40 : 100;
  if (g_Rank_Red < 0 || g_Rank_Red > cap) return "red gauge outside its range";
  for (int c = 0; c < 640; ++c)
    if (bg_change_scroll[c][1] < 0 || bg_change_scroll[c][1] > 360) return "melt drop out of range";
  // Counts: the passes count the pools before anything later in the frame
  // removes records, and nothing creates shots after those passes.
  if (LiveCount(plyshot, PLYSHOT_MAX) > stage_info[SI_PLYSHOTS] && was_scene == ACT_MAIN &&
      was_hitstop <= 1)
    return "more player shots than counted";
  if (LiveCount(eneshot, ENESHOT_MAX) > stage_info[SI_ENESHOTS] && was_scene == ACT_MAIN &&
      was_hitstop <= 1)
    return "more enemy shots than counted";
  for (int i = 0; i < ENEMY_MAX; ++i)
    if (enemy[i].life > 0 && (enemy[i].type < 1 || enemy[i].type > 10))
      return "enemy of unknown type";
  for (int i = 0; i < EFFECT_MAX; ++i)
    if (effect[i].life > 0 && (effect[i].type < 0 || effect[i].type > 16 ||
                               (effect[i].anim_max > 0 && effect[i].anim >= effect[i].anim_max)))
      return "effect out of its animation";
  for (int i = 0; i < ITEM_MAX; ++i)
    if (item[i].life > 0 && item[i].type != ITEM_RED && item[i].type != ITEM_SCORE &&
        item[i].type != ITEM_RECHARGE)
      return "item of unknown type";
  static const int kPoolSize[6] = {0, PLAYER_MAX, PLYSHOT_MAX, ENEMY_MAX, ENESHOT_MAX, ITEM_MAX};
  for (int i = 0; i < COLLISION_MAX; ++i) {
    const CollisionEntry& c = collision[i];
    if (c.used <= 0) continue;
    if (c.type < 1 || c.type > 5) return "collision entry of unknown type";
    if (c.index < 0 || c.index >= kPoolSize[c.type]) return "collision index out of its pool";
  }
  // The clock stands still while paused and during hit stop (a restart from
  // the pause menu begins a fresh game, clock and all).
  bool restarted = player[0].age < was_age;
  if ((was_scene == ACT_PAUSE || was_hitstop > 1) && !restarted &&
      (player[0].age != was_age || player[0].life != was_life))
    return "the player's clock ran during pause or hit stop";
  return std::string();
}

struct Soak {
  SoakInput input;
  std::set<int> scenes;
  std::string failure;
  int failed_frame = -1;
  int was_scene = 0, was_hitstop = 0, was_age = 0, was_life = 0, was_game_scene = 0;
};

void AfterFrame(int frame, void* user) {
  Soak* s = static_cast<Soak*>(user);
  s->scenes.insert(g_scene);
  if (s->failure.empty() && g_scene == SCENE_ACT && s->was_game_scene == SCENE_ACT) {
    std::string why = PlayInvariants(s->was_scene, s->was_hitstop, s->was_age, s->was_life);
    if (!why.empty()) {
      s->failure = why;
      s->failed_frame = frame;
    }
  }
  s->was_game_scene = g_scene;
  s->was_scene = scene;
  s->was_hitstop = g_HitStop;
  s->was_age = player[0].age;
  s->was_life = player[0].life;
}

// One soak: the real generated pictures and sounds, a window of the given
// depth and scale, and this many frames.
struct SoakRun {
  const char* name;
  int scale, bpp;
  int share;  // the run's frames: TESSAROON_SOAK_FRAMES (4,000) divided by this
};

void PrintTo(const SoakRun& r, std::ostream* os) {
  *os << r.name;
}

class SoakTest : public ::testing::TestWithParam<SoakRun> {};

TEST_P(SoakTest, RandomInputThroughEveryScene) {
  const SoakRun& r = GetParam();
  int frames = 4000;
  if (const char* env = getenv("TESSAROON_SOAK_FRAMES")) frames = atoi(env);
  frames = std::max(frames / r.share, 600);
  Sandbox box;
  ASSERT_TRUE(box.has_assets) << "the soak needs the generated pictures and sounds";
  ASSERT_EQ(HeadlessOpen(r.scale, r.bpp), 0);
  // The run must reach the real drawing and mixing, not an empty folder.
  ASSERT_NE(SlotSurface(SLOT_SHEET_MAIN), nullptr);
  ASSERT_NE(SlotSurface(SLOT_SHEET_BG), nullptr);
  ASSERT_EQ(sound_use, 1);
  Soak soak;
  // Every scene gets its turn: the loop is restarted with the next one of
  // these whenever it ends (EXIT) and every few thousand frames.
  static const int kScenes[] = {SCENE_LOGO,   SCENE_TITLE,   SCENE_ACT,
                                SCENE_OPTION, SCENE_CREDITS, SCENE_ENDING};
  const int slice = std::max(1, std::min(2500, frames / 6));
  int done = 0, turn = 0;
  while (done < frames && soak.failure.empty()) {
    HeadlessRun run = {kScenes[turn++ % 6], std::min(slice, frames - done), SoakKeys, AfterFrame,
                       &soak};
    int ran = RunHeadless(run);
    done += ran > 0 ? ran : 1;
  }
  EXPECT_EQ(soak.failure, "") << "at frame " << soak.failed_frame;
  for (int id : {1, 2, 3, 4, 5, 8})
    EXPECT_TRUE(soak.scenes.count(id)) << "scene " << id << " never ran";
  HeadlessClose(0);
}

const SoakRun kRuns[] = {
    {"window_32_bits", 1, 32, 1},
    {"window_16_bits", 1, 16, 50},
    {"window_8_bits", 1, 8, 50},
    {"doubled_window", 2, 32, 50},
};
INSTANTIATE_TEST_SUITE_P(Assets, SoakTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<SoakRun>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
