// Placeholder until this part is built.
#include "platform/function.h"

SDL_Surface* bitmap[BITMAP_NUM]{};
SDL_Surface* g_screen{};
SDL_Surface* g_surface_bakup{};
int disp_offset_x{};
int disp_offset_y{};
int LoadBitmap(const char*, int, int) { return {}; }
void ReleaseBitmap(int) {}
void CreateSurface(int, int, int) {}
void BltRect(int, int, int, int, int, int, int) {}
void BltOffset(int, int) {}
void ClearSecondary() {}
void SwapToSecondary(int) {}
void SetGscreenPalette(SDL_Surface*) {}
void BltGSreface(int) {}
int g_Mozaike{};
int g_IsClip{};
void ObjSetEx(int, int, int, int, float, float, int, int, int, int, int, float, int, int, int, int) {}
void BltFunction(int, int, int, int, int, int, int, float, float, int, int, int, int, int, float, int, int) {}
void BltFunctionEx(int, int, int, int, int, int, int, float, float, int, int, int, int, int, float, int, int) {}
void BltFunctionBGR(int, int, int, int, int, int, int, int, int, int, int) {}
void rgb_blend(SDL_Surface*, SDL_Surface*, int, int, int, int, int, int, float, float, float, float) {}
void BltMozaiku(SDL_Surface*, SDL_Surface*, int, int, int, int, int, int, int) {}
void SetMozaiku(int) {}
void SetObjSetClip(int) {}
Uint32 SDL_wheel_GetPixel(SDL_Surface*, int, int) { return {}; }
void SDL_wheel_PutPixel(SDL_Surface*, int, int, Uint32) {}
Uint32 SDL_wheel_MapRgba(int, int, int, int) { return {}; }
const char g_FontGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.()[]#$%'\"!?+-*/=:oxst0123456789";
void DarwFont(const char*, int, int, int) {}
void DrawNumer(int, int, int, int, int, int) {}
void BltTextImage(const char*, int, int, int, int, int, int, int, int, int, int) {}
void BltNumericImage(int, int, int, int, int, int, int, int, int, int, int) {}
int key_eventPress[KEY_EVENT_NUM]{};
int key_eventPress_old[KEY_EVENT_NUM]{};
int key_eventPush[KEY_EVENT_NUM]{};
Uint8* keys{};
SDL_Joystick* joys{};
void SetInputSource(InputSource, void*) {}
const RawInput* GetRawInput() { return {}; }
void KeyInit() {}
void initPAD() {}
void KeyInput() {}
int IsPushKey(int, int) { return {}; }
int IsPressKey(int, int) { return {}; }
int IsPushOKKey() { return {}; }
int IsPushCancelKey() { return {}; }
void closePAD() {}
