// Helpers of the drawing tests: a seeded generator of their own, noisy
// pictures, and raw copies of a surface's pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// The tests' generator; set the seed to repeat a sequence.
extern uint32_t g_seed;
// 0..n-1.
int Rnd(int n);
// Noise in which a third of the pixels are pure green and some more are one
// step away from it; the raw words' unused bits are random too.
void FillNoise(SDL_Surface* s);
// The pixel bytes of a surface, row by row without the padding.
std::vector<Uint8> Pixels(SDL_Surface* s);
// Writes back what Pixels read.
void SetPixels(SDL_Surface* s, const std::vector<Uint8>& px);
// A random clip rectangle of the surface, some 100 + Rnd(w) x 50 + Rnd(h) pixels.
void RandomClip(SDL_Surface* s, int w, int h);
// Tells the game that the pixels of every slot showing this surface are
// about to be written by the test itself.
void AboutToWrite(SDL_Surface* s);
