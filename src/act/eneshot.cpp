// Placeholder until this part is built.
#include "act/eneshot.h"

int Bullet_ClaerTimer{};
int Bullet_ClaerItem{};
void create_eneshot(int, int, int, int, int) {}
void Bullet(int, int, int, int, int) {}
void BulletTat(int, int, int, int, int, int, int) {}
void BulletWay(int, int, int, int, int, int, int) {}
void BulletWayTat(int, int, int, int, int, int, int, int, int) {}
void BulletClaer(int, int) {}
void move_eneshot() {}
void darw_eneshot() {}
void SeteneshotDamege(CollisionEntry, CollisionEntry) {}
