// Placeholder until this part is built.
#include "scenes/title.h"

void title_init() {}
void title_main() {}
void title_keys() {}
void title_drow() {}
void title_relese() {}
const char g_CreditLine[] = {};
void DrawWobbleBackground() {}
