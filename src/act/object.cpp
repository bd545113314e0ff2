// Placeholder until this part is built.
#include "act/object.h"

CharctarBuffer player[PLAYER_MAX]{};
CharctarBuffer enemy[ENEMY_MAX]{};
CharctarBuffer eneshot[ENESHOT_MAX]{};
CharctarBuffer plyshot[PLYSHOT_MAX]{};
CharctarBuffer effect[EFFECT_MAX]{};
CharctarBuffer item[ITEM_MAX]{};
int sakiyomi[SAKIYOMI_NUM][2]{};
int bg_change_scroll[640][2]{};
int stage_info[STAGE_INFO_NUM]{};
int getScreenWidth() { return {}; }
int getScreenHeight() { return {}; }
int getMapWidth() { return {}; }
int getMapHeight() { return {}; }
