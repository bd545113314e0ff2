// Placeholder until this part is built.
#include "act/stage.h"

EneAttach ene_attach[ENE_ATTACH_NUM]{};
int g_AttachIndex{};
void set_attach_data(int, int, int, int, int, int, int, int, int) {}
void create_enemy_attach(int, int) {}
void spawn_enemy_attach() {}
