// The logo scene.
#pragma once

void logo_init();
void logo_main();
void logo_keys();
void logo_drow();
void logo_relese();

// The two picture transitions that the logo and the ending share.
enum { YUREHABA_NUM = 360 };
// The tile grid of 420 fade tiles with one tile sprite (117 lightest .. 120 darkest).
void DrawTileFade(int tile_sprite);
// Sets every row's countdown to row + 30.
void ResetLineReveal(int* yurehaba);
// One reveal step: on even frames rows 1..359 count down by one, not below 0.
void StepLineReveal(int* yurehaba);
// Draws the rows of sprite code whose countdown has reached 0.
void DrawLineReveal(const int* yurehaba, int code);
