// Platform services: surface slots and rectangle copies, sprite drawing,
// the bitmap font, and keyboard/joystick input folded into key events.
#pragma once

#include <SDL.h>

// ---- Surface slots and blitting -------------------------------------------

enum { BITMAP_NUM = 128 };
enum { SLOT_SHEET_MAIN = 1, SLOT_SHEET_BG = 2, SLOT_WORK = 3 };

extern SDL_Surface* bitmap[BITMAP_NUM];
extern SDL_Surface* g_screen;         // the drawing target
extern SDL_Surface* g_surface_bakup;  // window surface saved while drawing is redirected
extern int disp_offset_x;
extern int disp_offset_y;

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
// Sprites and backdrop rows are drawn from pictures put together once from a
// slot's picture; whatever writes into a slot's pixels by other means than
// this file's functions says so here. Checking mode (the tests switch it
// on) compares the pixels every time instead and counts the pictures that
// had changed unannounced.
void SlotChanged(int slot);
extern bool g_CheckPictureCaches;
extern int g_StalePictureCaches;
// Whether the processor has AVX2, which the fast paths that use it check.
bool HasAvx2();
void CreateSurface(int slot, int width, int height);
void BltRect(int slot, int x, int y, int src_x, int src_y, int w, int h);
// The same rectangle n times in a row, copy k at (x + step * k, y), exactly
// as n BltRect calls in that order would draw it (the backdrop's layers).
void BltRectRepeat(int slot, int x, int y, int src_x, int src_y, int w, int h, int step, int n);
// n adjacent one-pixel columns of a slot, column i (source x src_x + i) drawn
// at (x + i, ys[i]) exactly as a white, opaque BltFunction of that column
// would; columns whose y is COLUMN_SKIP are not drawn.
enum { COLUMN_SKIP = -2147483647 - 1 };
void BltColumns(int slot, int x, const int* ys, int src_x, int src_y, int n, int h);
// Drawing in bands of rows: between the two calls the copies, blends,
// mosaics, column pictures and clears aimed at the drawing target are kept,
// and drawn at the end (or whenever something else needs the target or the
// pictures) band by band, so that the target's rows stay in the cache. The
// picture is the one drawing at once gives. Nested pairs count as one.
void BeginBandedDraw();
void EndBandedDraw();
void BltOffset(int ox, int oy);
void ClearSecondary();
void SwapToSecondary(int slot);
void SetGscreenPalette(SDL_Surface* surface);
void BltGSreface(int scale);

// ---- Sprite drawing --------------------------------------------------------

extern int g_Mozaike;  // mosaic cell size; sprites are drawn as a mosaic while above 1
extern int g_IsClip;   // culling switch; sprites off screen are skipped while exactly 1

void ObjSetEx(int code, int tag, int x, int y, float zoom_x, float zoom_y, int mode,
              int r, int g, int b, int alpha, float angle, int flip, int corner,
              int draw_w, int draw_h);
// count plain copies of a sprite in a row, copy i at (x + step * i, y):
// the same as count calls of ObjSetEx(code, 0, x + step * i, y, 1.0f, 1.0f,
// 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1) in that order.
void ObjSetRow(int code, int x, int step, int count, int y);
void BltFunction(int slot, int x, int y, int src_x, int src_y, int w, int h,
                 float zoom_x, float zoom_y, int mode, int r, int g, int b, int alpha,
                 float angle, int tag, int flip);
void BltFunctionEx(int slot, int x, int y, int src_x, int src_y, int w, int h,
                   float zoom_x, float zoom_y, int mode, int r, int g, int b, int alpha,
                   float angle, int tag, int flip);
void BltFunctionBGR(int slot, int x, int y, int src_x, int src_y, int w, int h,
                    int mode, int alpha, int flip, int colour);
void rgb_blend(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy,
               int w, int h, float fr, float fg, float fb, float fa);
void BltMozaiku(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy,
                int w, int h, int cell);
void SetMozaiku(int cell);
void SetObjSetClip(int on);
Uint32 SDL_wheel_GetPixel(SDL_Surface* surface, int x, int y);
void SDL_wheel_PutPixel(SDL_Surface* surface, int x, int y, Uint32 pixel);
Uint32 SDL_wheel_MapRgba(int r, int g, int b, int a);

// ---- Text and numbers ------------------------------------------------------

extern const char g_FontGlyphs[];  // the 58 glyphs in the order of their cells
enum { FONT_GLYPH_NUM = 58, FONT_CELL = 32, FONT_ADVANCE = 18 };

void DarwFont(const char* text, int x, int y, int centre);
void DrawNumer(int value, int width, int x, int y, int zero_fill, int centre);
void BltTextImage(const char* text, int cells_per_row, int x, int y, int slot, int grid_x,
                  int grid_y, int cell_w, int cell_h, int advance, int advance_factor);
void BltNumericImage(int value, int digits, int x, int y, int slot, int digit_x, int digit_y,
                     int cell_w, int cell_h, int advance, int zero_fill);

// ---- Input -----------------------------------------------------------------

enum { KEY_EVENT_NUM = 20 };
enum {
  KEV_UP = 0, KEV_LEFT = 2, KEV_DOWN = 4, KEV_RIGHT = 6,
  KEV_PAD9 = 8, KEV_PAD8 = 9, KEV_PAD5 = 10, KEV_PAD4 = 11,
  KEV_OK = 12, KEV_FOURTH = 13, KEV_THIRD = 14, KEV_CANCEL = 15,
  KEV_VOLUME_UP = 16, KEV_VOLUME_DOWN = 17, KEV_QUIT = 19,
};
// Logical buttons of key map 0 as the scenes name them.
enum {
  BTN_UP = 0, BTN_DOWN = 1, BTN_LEFT = 2, BTN_RIGHT = 3,
  BTN_SHOT = 4, BTN_MANDARA = 5, BTN_FOCUS = 6, BTN_PAUSE = 7,
};

extern int key_eventPress[KEY_EVENT_NUM];
extern int key_eventPress_old[KEY_EVENT_NUM];
extern int key_eventPush[KEY_EVENT_NUM];
extern Uint8* keys;          // keyboard state of the last sampling, indexed by SDLKey
extern SDL_Joystick* joys;   // joystick 0, or null

// One sampling of the raw devices. The game reads SDL's keyboard and joystick;
// tests and replays put their own source in its place, and KeyInput runs unchanged.
struct RawInput {
  Uint8 key[SDLK_LAST];  // 1 while the key is down
  int axis[2];           // joystick axes 0 (horizontal) and 1 (vertical), -32768..32767
  Uint8 button[10];      // joystick buttons 0..9
};
typedef void (*InputSource)(RawInput* out, void* user);
// Replace the device source; a null source restores the SDL devices.
void SetInputSource(InputSource source, void* user);
// The raw state of the last KeyInput.
const RawInput* GetRawInput();

void KeyInit();
void initPAD();
void KeyInput();
// A key or joystick button that went down in an event drained by the frame
// wait: the next sampling of the devices sees it down even when it was let
// go again before that, so a tap shorter than a frame still counts.
void NoteInputTap(const SDL_Event& ev);
int IsPushKey(int map, int button);
int IsPressKey(int map, int button);
int IsPushOKKey();
int IsPushCancelKey();
void closePAD();
