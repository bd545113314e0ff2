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

// A picture being loaded into a slot a band of rows at a time, so that a
// large sheet can load between frames. Once the last row is in, the slot
// holds what LoadBitmap would have put there.
enum { kMaxPictureSide = 8192 };
struct BitmapLoad {
  int fd = -1;
  int slot = -1, key = 0;
  int left = 0;  // rows not loaded yet
  bool top_down = false;
  bool shown = false;       // the picture is in its slot already
  long long first_row = 0;  // where the stored rows begin in the file
  int stored_row_bytes = 0;
  SDL_Surface* s = nullptr;  // the picture being filled, over rows of our own
  Uint8* rows = nullptr;
  Uint8 row_in[kMaxPictureSide] = {};  // which rows are loaded
};
// Empties the slot and opens the picture. 1: its rows are to be loaded;
// 0: a picture of another kind, loaded whole at once; -1: nothing loaded
// (missing or damaged file), the slot stays empty.
int BeginLoadBitmap(BitmapLoad* l, const char* path, int slot, int key);
// Loads up to `rows` more rows, from the top. 1: more to come; 0: the
// picture is complete and in its slot; -1: the file failed (the load is
// given up and the slot emptied).
int LoadBitmapBand(BitmapLoad* l, int rows);
// Loads rows [y0, y1) first, as a picture's first frames need them;
// returns as LoadBitmapBand.
int LoadBitmapRows(BitmapLoad* l, int y0, int y1);
// Puts the picture in its slot before it is complete: drawn from, it shows
// only the rows already loaded, so whoever calls this draws only those.
void ShowLoadingBitmap(BitmapLoad* l);
// Gives a load up, freeing what it holds; the slot is left empty.
void AbandonLoadBitmap(BitmapLoad* l);
// Whatever writes into a slot's pixels by other means than the drawing
// functions calls this first: what was drawn from the slot so far is
// finished, and the sprites cut from it are prepared anew when next drawn.
void SlotChanged(int slot);
void CreateSurface(int slot, int width, int height);
void BltOffset(int ox, int oy);
void ClearSecondary();
void SwapToSecondary(int slot);
void SetGscreenPalette(SDL_Surface* surface);
