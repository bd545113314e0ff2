// The object pools and the shared play-scene tables, and the play-field size.
#include "act/object.h"

#include <cstddef>
#include <cstdint>

CharctarBuffer player[PLAYER_MAX] = {};
CharctarBuffer enemy[ENEMY_MAX] = {};
CharctarBuffer eneshot[ENESHOT_MAX] = {};
CharctarBuffer plyshot[PLYSHOT_MAX] = {};
CharctarBuffer effect[EFFECT_MAX] = {};
CharctarBuffer item[ITEM_MAX] = {};
int sakiyomi[SAKIYOMI_NUM][2] = {};
int bg_change_scroll[640][2] = {};
int stage_info[STAGE_INFO_NUM] = {};

// The window and the map: the map is the screen in hundredths of a pixel.
int getScreenWidth() {
  return 640;
}
int getScreenHeight() {
  return 360;
}
int getMapWidth() {
  return 64000;
}
int getMapHeight() {
  return 36000;
}

bool g_CheckRecordHints = false;
int g_RecordHintMisses = 0;

namespace {

// Per pool, the lowest record that may be free: every record before it was
// seen in use and has not been freed since. A full pool searched once stays
// cheap for the rest of the frame's creations.
struct PoolHint {
  CharctarBuffer* pool;
  int count;
  int first;
};
PoolHint g_hints[] = {{enemy, ENEMY_MAX, 0},   {eneshot, ENESHOT_MAX, 0}, {plyshot, PLYSHOT_MAX, 0},
                      {effect, EFFECT_MAX, 0}, {item, ITEM_MAX, 0},       {player, PLAYER_MAX, 0}};

PoolHint* HintOf(const CharctarBuffer* rec) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(rec);
  for (PoolHint& h : g_hints) {
    const uintptr_t lo = reinterpret_cast<uintptr_t>(h.pool);
    if (a >= lo && a < lo + sizeof(CharctarBuffer) * static_cast<size_t>(h.count)) return &h;
  }
  return nullptr;
}

int FirstFree(const CharctarBuffer* pool, int from, int count) {
  for (int i = from; i < count; ++i)
    if (pool[i].life <= 0) return i;
  return -1;
}

}  // namespace

CharctarBuffer* new_record(CharctarBuffer* pool, int count) {
  PoolHint* h = HintOf(pool);
  if (h && (h->pool != pool || h->count != count)) h = nullptr;
  int i = FirstFree(pool, h ? h->first : 0, count);
  if (h && g_CheckRecordHints) {
    const int exact = FirstFree(pool, 0, count);
    if (exact != i) {
      ++g_RecordHintMisses;
      i = exact;
    }
  }
  // The record taken stays the lowest candidate: its creator normally gives
  // it life at once, and the next search steps over it with one look.
  if (h) h->first = i < 0 ? count : i;
  if (i < 0) return nullptr;
  pool[i] = CharctarBuffer{};
  return &pool[i];
}

CharctarBuffer* launch_record(CharctarBuffer* pool, int count, int x, int y, int dir, int speed,
                              const RecordBody& b) {
  CharctarBuffer* rec = new_record(pool, count);
  if (!rec) return nullptr;
  rec->life = 1;
  rec->x = x;
  rec->y = y;
  rec->dir = dir;
  rec->speed = speed;
  rec->power = b.power;
  rec->margin = b.margin;
  rec->hit_w = b.hit_w;
  rec->hit_h = b.hit_h;
  return rec;
}

void record_freed(const CharctarBuffer* rec) {
  PoolHint* h = HintOf(rec);
  if (!h) return;
  const int i = static_cast<int>(rec - h->pool);
  if (i < h->first) h->first = i;
}

void reset_record_hints() {
  for (PoolHint& h : g_hints) h.first = 0;
}
