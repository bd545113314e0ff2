// Placeholder until this part is built.
#include "scenes/ending.h"

void ending_init() {}
void ending_main() {}
void ending_keys() {}
void ending_drow() {}
void ending_relese() {}
