// Placeholder until this part is built.
#include "scenes/option.h"

void option_init() {}
void option_main() {}
void option_keys() {}
void option_draw() {}
void option_relese() {}
