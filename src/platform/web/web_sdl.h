// The SDL 1.2 interface as the game uses it, for the web edition, where the
// browser layer (this folder and src/sound/web) implements every call: the
// types, constants and functions the game's sources and the layer name, with
// the values SDL 1.2 gives them where a file keeps them (key numbers are
// stored in the settings and in replays, so they match the desktop's).
// include/SDL.h brings this header to the files that include <SDL.h>.
#pragma once

#include <stdint.h>
#include <stdio.h>

// Plain C-linkage declarations: types, numbers and a few macros, with no function body. An
// SDL_Surface ties pixels to the SDL_PixelFormat that tells how to read them, and the blit, fill
// and colour calls work on that pair. An SDL_RWops carries its own callbacks, which the SDL_RW
// macros call. Input arrives as an SDL_Event, whose first byte tells which member to read.
typedef uint8_t Uint8;
typedef int8_t Sint8;
typedef uint16_t Uint16;
typedef int16_t Sint16;
typedef uint32_t Uint32;
typedef int32_t Sint32;
typedef uint64_t Uint64;
typedef int64_t Sint64;

typedef enum { SDL_FALSE = 0, SDL_TRUE = 1 } SDL_bool;

// SDL_Init's subsystems.
#define SDL_INIT_AUDIO 0x00000010u
#define SDL_INIT_VIDEO 0x00000020u
#define SDL_INIT_JOYSTICK 0x00000200u

// Surfaces.
#define SDL_SWSURFACE 0x00000000u
#define SDL_RESIZABLE 0x00000010u
#define SDL_SRCCOLORKEY 0x00001000u
#define SDL_RLEACCEL 0x00004000u
#define SDL_SRCALPHA 0x00010000u
#define SDL_PREALLOC 0x01000000u
// The top bit of a Uint32: flags must stay unsigned, for in an int this value would be negative.
#define SDL_FULLSCREEN 0x80000000u
// This and SDL_PHYSPAL are separate bits for the flags of SDL_SetPalette, so both can be asked for
// at once (0x03).
#define SDL_LOGPAL 0x01
#define SDL_PHYSPAL 0x02

typedef struct SDL_Rect {
  // Signed, so a rectangle can start left of or above a surface. The size below is unsigned: a
  // width worked out as -1 would be stored as 65535.
  Sint16 x, y;
  Uint16 w, h;
} SDL_Rect;

typedef struct SDL_Color {
  Uint8 r, g, b, unused;
} SDL_Color;

typedef struct SDL_Palette {
  int ncolors;
  SDL_Color* colors;
} SDL_Palette;

typedef struct SDL_PixelFormat {
  SDL_Palette* palette;  // 8-bit surfaces only
  Uint8 BitsPerPixel, BytesPerPixel;
  // Loss is the number of low bits an 8-bit channel gives up, shift the place of what remains.
  // With a 16-bit Rmask of 0xF800, Rloss is 3 and Rshift 11: red 255 becomes 31, then 0xF800.
  Uint8 Rloss, Gloss, Bloss, Aloss;
  Uint8 Rshift, Gshift, Bshift, Ashift;
  Uint32 Rmask, Gmask, Bmask, Amask;
  // A pixel value in this format, as SDL_MapRGB returns, not a packed RGB triple.
  Uint32 colorkey;
  Uint8 alpha;
} SDL_PixelFormat;

typedef struct SDL_Surface {
  Uint32 flags;
  SDL_PixelFormat* format;
  int w, h;
  // Bytes from one row to the next, which can be more than w * BytesPerPixel, so step rows by
  // pitch. Sixteen bits hold at most 65535, which limits a 32-bit surface to 16383 pixels a row.
  Uint16 pitch;
  void* pixels;
  SDL_Rect clip_rect;
  int locked;
  int refcount;
} SDL_Surface;

// Every surface of the browser layer is plain memory: none needs a lock
// but one with run-length colour keys, which it never makes.
#define SDL_MUSTLOCK(s) (((s)->flags & SDL_RLEACCEL) != 0)

// Streams: the callbacks and the stdio file behind them.
#define RW_SEEK_SET 0
#define RW_SEEK_CUR 1
#define RW_SEEK_END 2

typedef struct SDL_RWops {
  int (*seek)(struct SDL_RWops* ctx, int offset, int whence);
  // Counts objects, not bytes: size 4 and maxnum 3 ask for up to 12 bytes, and ptr needs room for
  // them all.
  int (*read)(struct SDL_RWops* ctx, void* ptr, int size, int maxnum);
  int (*write)(struct SDL_RWops* ctx, const void* ptr, int size, int num);
  int (*close)(struct SDL_RWops* ctx);
  union {
    struct {
      int autoclose;
      FILE* fp;
    } stdio;
  } hidden;
} SDL_RWops;

// These macros name ctx twice, so pass a plain pointer: an argument with a side effect would run
// it twice.
#define SDL_RWseek(ctx, offset, whence) (ctx)->seek(ctx, offset, whence)
#define SDL_RWread(ctx, ptr, size, n) (ctx)->read(ctx, ptr, size, n)
#define SDL_RWclose(ctx) (ctx)->close(ctx)

// Key numbers: letters and digits are their ASCII codes.
typedef enum {
  SDLK_UNKNOWN = 0,
  SDLK_BACKSPACE = 8,
  SDLK_TAB = 9,
  SDLK_RETURN = 13,
  SDLK_PAUSE = 19,
  SDLK_ESCAPE = 27,
  SDLK_SPACE = 32,
  // Only the first of a run has its number written; the rest count up (SDLK_9 is 57), so a name
  // put in between would shift those after it.
  SDLK_0 = 48,
  SDLK_1,
  SDLK_2,
  SDLK_3,
  SDLK_4,
  SDLK_5,
  SDLK_6,
  SDLK_7,
  SDLK_8,
  SDLK_9,
  SDLK_a = 97,
  SDLK_b,
  SDLK_c,
  SDLK_d,
  SDLK_e,
  SDLK_f,
  SDLK_g,
  SDLK_h,
  SDLK_i,
  SDLK_j,
  SDLK_k,
  SDLK_l,
  SDLK_m,
  SDLK_n,
  SDLK_o,
  SDLK_p,
  SDLK_q,
  SDLK_r,
  SDLK_s,
  SDLK_t,
  SDLK_u,
  SDLK_v,
  SDLK_w,
  SDLK_x,
  SDLK_y,
  SDLK_z,
  SDLK_DELETE = 127,
  // From here on key numbers no longer fit in a Uint8.
  SDLK_KP0 = 256,
  SDLK_KP1,
  SDLK_KP2,
  SDLK_KP3,
  SDLK_KP4,
  SDLK_KP5,
  SDLK_KP6,
  SDLK_KP7,
  SDLK_KP8,
  SDLK_KP9,
  SDLK_KP_PERIOD = 266,
  SDLK_KP_DIVIDE,
  SDLK_KP_MULTIPLY,
  SDLK_KP_MINUS,
  SDLK_KP_PLUS,
  SDLK_KP_ENTER,
  SDLK_KP_EQUALS,
  SDLK_UP = 273,
  SDLK_DOWN,
  SDLK_RIGHT,
  SDLK_LEFT,
  SDLK_INSERT,
  SDLK_HOME,
  SDLK_END,
  SDLK_PAGEUP,
  SDLK_PAGEDOWN,
  SDLK_F1 = 282,
  SDLK_F2,
  SDLK_F3,
  SDLK_F4,
  SDLK_F5,
  SDLK_F6,
  SDLK_F7,
  SDLK_F8,
  SDLK_F9,
  SDLK_F10,
  SDLK_F11,
  SDLK_F12,
  SDLK_F13,
  SDLK_F14,
  SDLK_F15,
  SDLK_NUMLOCK = 300,
  SDLK_CAPSLOCK,
  SDLK_SCROLLOCK,
  // Right comes before left down to meta, but super has left first. The numbers follow this order,
  // so sorting the names would change the stored keys.
  SDLK_RSHIFT,
  SDLK_LSHIFT,
  SDLK_RCTRL,
  SDLK_LCTRL,
  SDLK_RALT,
  SDLK_LALT,
  SDLK_RMETA,
  SDLK_LMETA,
  SDLK_LSUPER,
  SDLK_RSUPER,
  SDLK_MODE,
  SDLK_COMPOSE,
  SDLK_HELP,
  SDLK_PRINT,
  SDLK_SYSREQ,
  SDLK_BREAK,
  SDLK_MENU,
  // The size of a table indexed by key number, written out because counting on from SDLK_MENU
  // (319) would give 320.
  SDLK_LAST = 323
} SDLKey;

typedef enum { KMOD_NONE = 0, KMOD_LALT = 0x0100, KMOD_RALT = 0x0200 } SDLMod;
// Test it with &: either Alt key gives a nonzero result, while comparing for equality needs both
// (0x0300).
#define KMOD_ALT (KMOD_LALT | KMOD_RALT)

// Events.
enum {
  SDL_NOEVENT = 0,
  SDL_ACTIVEEVENT = 1,
  SDL_KEYDOWN = 2,
  SDL_KEYUP = 3,
  SDL_JOYBUTTONDOWN = 10,
  SDL_JOYBUTTONUP = 11,
  SDL_QUIT = 12,
  SDL_VIDEORESIZE = 16,
  SDL_VIDEOEXPOSE = 17,
};
#define SDL_ALLEVENTS 0xFFFFFFFFu
#define SDL_RELEASED 0
#define SDL_PRESSED 1
// Bits of SDL_ActiveEvent's state, which says what changed; gain says whether it was won or lost.
#define SDL_APPINPUTFOCUS 0x02
#define SDL_APPACTIVE 0x04
// Asks SDL_ShowCursor or SDL_JoystickEventState for the present setting without changing it.
#define SDL_QUERY -1
#define SDL_DISABLE 0
#define SDL_ENABLE 1

typedef struct SDL_ActiveEvent {
  Uint8 type, gain, state;
} SDL_ActiveEvent;

typedef struct SDL_keysym {
  Uint8 scancode;
  SDLKey sym;
  SDLMod mod;
  Uint16 unicode;
} SDL_keysym;

typedef struct SDL_KeyboardEvent {
  Uint8 type, which, state;
  SDL_keysym keysym;
} SDL_KeyboardEvent;

typedef struct SDL_JoyButtonEvent {
  Uint8 type, which, button, state;
} SDL_JoyButtonEvent;

typedef struct SDL_ResizeEvent {
  Uint8 type;
  int w, h;
} SDL_ResizeEvent;

// Each struct here begins with the same Uint8 type, so type can be read first, whichever member
// was filled. SDL_QUIT and SDL_VIDEOEXPOSE have no member of their own.
typedef union SDL_Event {
  Uint8 type;
  SDL_ActiveEvent active;
  SDL_KeyboardEvent key;
  SDL_JoyButtonEvent jbutton;
  SDL_ResizeEvent resize;
} SDL_Event;

typedef enum { SDL_ADDEVENT, SDL_PEEKEVENT, SDL_GETEVENT } SDL_eventaction;

// Left incomplete: callers can only pass the pointer around, never look inside or make one
// themselves.
typedef struct _SDL_Joystick SDL_Joystick;

#ifdef __cplusplus
extern "C" {
#endif

int SDL_Init(Uint32 flags);
int SDL_InitSubSystem(Uint32 flags);
void SDL_QuitSubSystem(Uint32 flags);
void SDL_Quit(void);
void SDL_SetError(const char* fmt, ...);
char* SDL_GetError(void);
Uint32 SDL_GetTicks(void);
void SDL_Delay(Uint32 ms);

void SDL_PumpEvents(void);
int SDL_PollEvent(SDL_Event* event);
int SDL_PeepEvents(SDL_Event* events, int numevents, SDL_eventaction action, Uint32 mask);
Uint8* SDL_GetKeyState(int* numkeys);
void SDL_WM_SetCaption(const char* title, const char* icon);
int SDL_ShowCursor(int toggle);

int SDL_NumJoysticks(void);
SDL_Joystick* SDL_JoystickOpen(int index);
void SDL_JoystickClose(SDL_Joystick* joystick);
int SDL_JoystickEventState(int state);
Sint16 SDL_JoystickGetAxis(SDL_Joystick* joystick, int axis);
Uint8 SDL_JoystickGetButton(SDL_Joystick* joystick, int button);

SDL_RWops* SDL_AllocRW(void);
void SDL_FreeRW(SDL_RWops* area);
SDL_RWops* SDL_RWFromFP(FILE* fp, int autoclose);
SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* src, int freesrc);

SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask,
                                  Uint32 Gmask, Uint32 Bmask, Uint32 Amask);
// Depth is in bits and pitch in bytes: a packed 640-pixel row at depth 32 has pitch 2560.
SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch,
                                      Uint32 Rmask, Uint32 Gmask, Uint32 Bmask, Uint32 Amask);
void SDL_FreeSurface(SDL_Surface* surface);
int SDL_LockSurface(SDL_Surface* surface);
void SDL_UnlockSurface(SDL_Surface* surface);
SDL_bool SDL_SetClipRect(SDL_Surface* surface, const SDL_Rect* rect);
int SDL_SetColorKey(SDL_Surface* surface, Uint32 flag, Uint32 key);
Uint32 SDL_MapRGB(const SDL_PixelFormat* const format, const Uint8 r, const Uint8 g, const Uint8 b);
Uint32 SDL_MapRGBA(const SDL_PixelFormat* const format, const Uint8 r, const Uint8 g, const Uint8 b,
                   const Uint8 a);
void SDL_GetRGB(Uint32 pixel, const SDL_PixelFormat* const format, Uint8* r, Uint8* g, Uint8* b);
int SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color);
// Neither rectangle is const, so fill them in again before each call rather than count on their
// old values.
int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);
int SDL_LowerBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);
// The usual name leads to the blit that clips; SDL_LowerBlit expects rectangles already clipped.
#define SDL_BlitSurface SDL_UpperBlit
SDL_Surface* SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* fmt, Uint32 flags);
SDL_Surface* SDL_DisplayFormat(SDL_Surface* surface);
int SDL_SetPalette(SDL_Surface* surface, int flags, SDL_Color* colors, int firstcolor, int ncolors);

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
SDL_Surface* SDL_GetVideoSurface(void);
int SDL_Flip(SDL_Surface* screen);

#ifdef __cplusplus
}
#endif
