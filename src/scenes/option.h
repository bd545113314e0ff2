// The option scene.
#pragma once

void option_init();
void option_main();
void option_keys();
void option_draw();
void option_relese();
