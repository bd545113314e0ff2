// The stage script: five stages of five waves, loaded one wave at a time.
#pragma once

enum { ENE_ATTACH_NUM = 100 };

struct EneAttach {
  int ene_type;  // 1..10; 0 = empty row
  int ene_dir;
  int ene_speed;
  int ene_x;
  int ene_y;
  int ene_delay;  // delay of the row's first enemy
  int ene_move;   // movement pattern
  int ene_count;  // enemies before the gauge bonus
  int ene_step;   // extra delay of each further enemy
};

extern EneAttach ene_attach[ENE_ATTACH_NUM];
extern int g_AttachIndex;

void set_attach_data(int ene_type, int ene_dir, int ene_speed, int ene_x, int ene_y, int ene_delay,
                     int ene_move, int ene_count, int ene_step);
void create_enemy_attach(int stage, int wave);
// Turns the rows of ene_attach into enemies (the red gauge adds copies).
void spawn_enemy_attach();
