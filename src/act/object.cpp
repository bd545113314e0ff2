// The object pools and the shared play-scene tables, and the play-field size.
#include "act/object.h"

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

CharctarBuffer* new_record(CharctarBuffer* pool, int count) {
  for (int i = 0; i < count; ++i) {
    if (pool[i].life > 0) continue;
    pool[i] = CharctarBuffer{};
    return &pool[i];
  }
  return nullptr;
}
