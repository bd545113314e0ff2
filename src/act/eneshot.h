// Enemy shots, the bullet primitives and the bullet clear.
#pragma once

#include "act/collision.h"

extern int Bullet_ClaerTimer;  // frames left during which every enemy shot is cancelled
extern int Bullet_ClaerItem;   // item type a cancelled shot turns into, 0 for none

void create_eneshot(int type, int x, int y, int dir, int speed);
void Bullet(int type, int x, int y, int dir, int speed);
void BulletTat(int type, int x, int y, int dir, int speed, int count, int step);
void BulletWay(int type, int x, int y, int dir, int speed, int count, int step);
void BulletWayTat(int type, int x, int y, int dir, int speed, int count, int step, int count2,
                  int step2);
void BulletClaer(int timer, int item_type);
void move_eneshot();
void darw_eneshot();
void SeteneshotDamege(CollisionEntry self, CollisionEntry other);
