// The one list of the play state.
#include "act/playstate.h"

#include <cstring>

#include "act/act.h"
#include "act/collision.h"
#include "act/dirmove.h"
#include "act/effect.h"
#include "act/eneshot.h"
#include "act/object.h"
#include "act/stage.h"

#define PLAY_STATE(var) \
  { &(var), sizeof(var), #var }

const PlayStateEntry g_PlayState[] = {
    PLAY_STATE(player),
    PLAY_STATE(enemy),
    PLAY_STATE(eneshot),
    PLAY_STATE(plyshot),
    PLAY_STATE(effect),
    PLAY_STATE(item),
    PLAY_STATE(sakiyomi),
    PLAY_STATE(bg_change_scroll),
    PLAY_STATE(stage_info),
    PLAY_STATE(collision),
    PLAY_STATE(ene_attach),
    PLAY_STATE(g_AttachIndex),
    PLAY_STATE(scene),
    PLAY_STATE(g_Rank),
    PLAY_STATE(g_Rank_Red),
    PLAY_STATE(g_Shake),
    PLAY_STATE(g_HitStop),
    PLAY_STATE(g_menu),
    PLAY_STATE(Bullet_ClaerTimer),
    PLAY_STATE(Bullet_ClaerItem),
    PLAY_STATE(g_ScoerPlateInter),
    PLAY_STATE(func_return_x),
    PLAY_STATE(func_return_y),
};
const int PLAY_STATE_NUM = sizeof(g_PlayState) / sizeof(g_PlayState[0]);

#undef PLAY_STATE

const char* const g_PlayScratch[] = {
    // attack.cpp: taken from sakiyomi and the red mode at the start of every
    // enemy pass, before any enemy aims.
    "g_AimSpeedDiv",
    "g_AimAvgX",
    "g_AimAvgY",
    // collision.cpp: the pair pass's lists, rebuilt from the table by every pass.
    "s_enemies",
    "s_enemy_bodies",
    "s_players",
    "s_outer",
    "s_outer_edges",
    // collision.cpp: where the table's free entries start; it notices by
    // itself a table cleared or rewritten from outside.
    "s_free_from",
    // collision.cpp: whether the pair pass may use the processor's lanes.
    "s_simd",
    // object.cpp: per pool, the lowest record that may be free; forgotten by
    // reset_record_hints whenever the pools are rewritten as a whole.
    "(anonymous namespace)::g_hints",
    // object.cpp: the tests' check of those hints.
    "g_CheckRecordHints",
    "g_RecordHintMisses",
};
const int PLAY_SCRATCH_NUM = sizeof(g_PlayScratch) / sizeof(g_PlayScratch[0]);

void clear_play_state() {
  for (const PlayStateEntry& e : g_PlayState) std::memset(e.addr, 0, e.size);
  reset_record_hints();
}

size_t play_state_size() {
  size_t n = 0;
  for (const PlayStateEntry& e : g_PlayState) n += e.size;
  return n;
}

void save_play_state(unsigned char* out) {
  for (const PlayStateEntry& e : g_PlayState) {
    std::memcpy(out, e.addr, e.size);
    out += e.size;
  }
}

void load_play_state(const unsigned char* in) {
  for (const PlayStateEntry& e : g_PlayState) {
    std::memcpy(e.addr, in, e.size);
    in += e.size;
  }
  reset_record_hints();
}
