// The credits scene.
#pragma once

void credits_init();
void credits_main();
void credits_keys();
void credits_draw();
void credits_relese();
