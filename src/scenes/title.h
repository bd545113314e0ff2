// The title scene.
#pragma once

void title_init();
void title_main();
void title_keys();
void title_drow();
void title_relese();

// The maker's credit line at the bottom of the title and the credits.
extern const char g_CreditLine[];
// The title's wobbling background (sprite 21 column by column); the credits use it too.
void DrawWobbleBackground();
