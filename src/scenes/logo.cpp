// Placeholder until this part is built.
#include "scenes/logo.h"

void logo_init() {}
void logo_main() {}
void logo_keys() {}
void logo_drow() {}
void logo_relese() {}
void DrawTileFade(int) {}
void ResetLineReveal(int*) {}
void StepLineReveal(int*) {}
void DrawLineReveal(const int*, int) {}
