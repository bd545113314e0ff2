// Surface slots and the drawing target: loading, creating and releasing
// pictures, redirecting drawing into a slot, the display offset, clearing
// and the 8-bit palette.
#pragma once

#include <SDL.h>

enum { BITMAP_NUM = 128 };
enum { SLOT_SHEET_MAIN = 1, SLOT_SHEET_BG = 2, SLOT_WORK = 3 };

extern SDL_Surface* g_screen;         // the drawing target
extern SDL_Surface* g_surface_bakup;  // window surface saved while drawing is redirected
extern int disp_offset_x;
extern int disp_offset_y;

// The picture in a slot, or null when the slot is empty or out of range. A
// slot changes only through the functions below, each of which finishes
// first what was drawn from it; writing into its pixels by other means is
// told with SlotChanged.
SDL_Surface* SlotSurface(int slot);
int LoadBitmap(const char* path, int slot, int key);
// Reads a BMP file ("rb") into a new surface of its own format, or null when the
// file is missing, unreadable, or its header claims more picture than it holds.
SDL_Surface* LoadBmpChecked(const char* path);
// The same two over a stream, which they close.
SDL_Surface* LoadBmpRW(SDL_RWops* rw);
int LoadBitmapRW(SDL_RWops* rw, int slot, int key);
// The largest picture file the game opens: twice its largest sheet.
enum { kMaxPictureFileBytes = 24 << 20 };
void ReleaseBitmap(int slot);
// Whatever writes into a slot's pixels by other means than the drawing
// functions calls this first: what was drawn from the slot so far is
// finished, and the sprites cut from it are prepared anew when next drawn.
void SlotChanged(int slot);
void CreateSurface(int slot, int width, int height);
void BltOffset(int ox, int oy);
void ClearSecondary();
void SwapToSecondary(int slot);
void SetGscreenPalette(SDL_Surface* surface);
