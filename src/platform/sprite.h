// Sprite drawing: the sprite table's anchors and culling, and the three ways
// a picture reaches the screen (plain copy, tint-and-opacity blend, mosaic).
#pragma once

#include <SDL.h>

extern int g_Mozaike;  // mosaic cell size; sprites are drawn as a mosaic while above 1
extern int g_IsClip;   // culling switch; sprites off screen are skipped while exactly 1

void ObjSetEx(int code, int tag, int x, int y, float zoom_x, float zoom_y, int mode, int r, int g,
              int b, int alpha, float angle, int flip, int corner, int draw_w, int draw_h);
// count plain copies of a sprite in a row, copy i at (x + step * i, y):
// the same as count calls of ObjSetEx(code, 0, x + step * i, y, 1.0f, 1.0f,
// 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1) in that order.
void ObjSetRow(int code, int x, int step, int count, int y);
void BltFunction(int slot, int x, int y, int src_x, int src_y, int w, int h, float zoom_x,
                 float zoom_y, int mode, int r, int g, int b, int alpha, float angle, int tag,
                 int flip);
void BltFunctionEx(int slot, int x, int y, int src_x, int src_y, int w, int h, float zoom_x,
                   float zoom_y, int mode, int r, int g, int b, int alpha, float angle, int tag,
                   int flip);
void BltFunctionBGR(int slot, int x, int y, int src_x, int src_y, int w, int h, int mode, int alpha,
                    int flip, int colour);
void rgb_blend(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w, int h,
               float fr, float fg, float fb, float fa);
void BltMozaiku(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w, int h,
                int cell);
void SetMozaiku(int cell);
void SetObjSetClip(int on);
Uint32 SDL_wheel_GetPixel(SDL_Surface* surface, int x, int y);
void SDL_wheel_PutPixel(SDL_Surface* surface, int x, int y, Uint32 pixel);
Uint32 SDL_wheel_MapRgba(int r, int g, int b, int a);
