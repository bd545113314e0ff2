// Sprite drawing: the sprite table's anchors and culling, and the three ways
// a picture reaches the screen (plain copy, tint-and-opacity blend, mosaic),
// each made into one drawing command by drawcmd.h.
#include "platform/sprite.h"

#include <climits>
#include <cstdint>

#include "platform/charcode.h"
#include "platform/drawcmd.h"
#include "platform/drawlist.h"
#include "platform/pixels.h"
#include "platform/surface.h"

int g_Mozaike{};
int g_IsClip{};

namespace {

// Float to int, cutting toward zero, without leaving the int range.
int TruncToInt(double v) {
  if (!(v > static_cast<double>(INT_MIN))) return v != v ? 0 : INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

// Whether culling skips a sprite with these edges: one wholly off the
// screen, or for a turned sprite off a 100-pixel border around it.
bool Culled(long long left, long long right, long long top, long long bottom, bool turned) {
  if (g_IsClip != 1) return false;
  if (!turned) return right < 0 || left > 640 || bottom < 0 || top > 360;
  return right < -100 || left > 740 || bottom < -100 || top > 460;
}

// A rectangle of a slot with its top-left at (x, y), the tint as the sprite
// calls give it (r, g, b, alpha); the tint becomes one colour word.
void DrawTinted(int slot, int x, int y, int src_x, int src_y, int w, int h, int r, int g, int b,
                int alpha, int flip) {
  const uint32_t colour = static_cast<uint32_t>(r) + 256u * static_cast<uint32_t>(g) +
                          65536u * static_cast<uint32_t>(b);
  SubmitPicture(SlotSurface(slot), x, y, src_x, src_y, w, h, alpha, flip, static_cast<int>(colour),
                g_Mozaike);
}

// Draws a sprite of the table at an anchor: offsets (mirrored with the
// picture), culling against the screen, then a centred or corner copy.
void DrawSprite(int code, int x, int y, float zoom_x, float zoom_y, int r, int g, int b, int alpha,
                float angle, int flip, int corner, int draw_w, int draw_h) {
  if (code <= 0 || code >= g_CCodeCount) return;
  const bool plain = flip == 0 && r == 255 && g == 255 && b == 255 && alpha > 254 && g_Mozaike <= 1;
  for (int k = 0; code + k < g_CCodeCount; ++k) {
    const CharCode& c = g_CharCodeData[code + k];
    if (k > 0 && c.part != k + 1) break;
    int ox1 = c.ofs_x1, ox2 = c.ofs_x2, oy1 = c.ofs_y1, oy2 = c.ofs_y2;
    if (flip == 1 || flip == 3) {
      ox1 = -ox1;
      ox2 = -ox2;
    }
    if (flip == 2 || flip == 3) {
      oy1 = -oy1;
      oy2 = -oy2;
    }
    int cx = x + ox1 + ox2;
    int cy = y - oy1 - oy2;
    int hw = TruncToInt(c.width * zoom_x * 0.5);
    int hh = TruncToInt(c.height * zoom_y * 0.5);
    long long left = static_cast<long long>(cx) - hw, right = static_cast<long long>(cx) + hw;
    long long top = static_cast<long long>(cy) - hh, bottom = static_cast<long long>(cy) + hh;
    if (Culled(left, right, top, bottom, angle != 0.0f)) continue;
    int w = draw_w >= 0 ? draw_w : c.width;
    int h = draw_h >= 0 ? draw_h : c.height;
    // An untouched copy (most sprites of a frame) may go by the sprite's
    // prepared runs.
    if (plain) {
      SubmitPlainSprite(code + k, corner ? cx : cx - w / 2, corner ? cy : cy - h / 2, w, h, 1, 0);
      continue;
    }
    if (corner)
      DrawTinted(c.sheet, cx, cy, c.src_x, c.src_y, w, h, r, g, b, alpha, flip);
    else
      DrawTinted(c.sheet, cx - w / 2, cy - h / 2, c.src_x, c.src_y, w, h, r, g, b, alpha, flip);
  }
}

}  // namespace

// Draws a sprite of the table at an anchor (the tag and the turn angle draw
// nothing of their own: a turned sprite is culled by a wider border).
void ObjSetEx(int code, int, int x, int y, float zoom_x, float zoom_y, int, int r, int g, int b,
              int alpha, float angle, int flip, int corner, int draw_w, int draw_h) {
  DrawSprite(code, x, y, zoom_x, zoom_y, r, g, b, alpha, angle, flip, corner, draw_w, draw_h);
}

void ObjSetRow(int code, int x, int step, int count, int y) {
  if (code <= 0 || code >= g_CCodeCount || count <= 0) return;
  const bool parts = code + 1 < g_CCodeCount && g_CharCodeData[code + 1].part == 2;
  if (g_Mozaike > 1 || step <= 0 || parts) {
    for (int i = 0; i < count; ++i)
      DrawSprite(code, static_cast<int>(x + static_cast<long long>(step) * i), y, 1.0f, 1.0f, 255,
                 255, 255, 255, 0.0f, 0, 0, -1, -1);
    return;
  }
  // As ObjSetEx places and culls each copy; with the copies left to right,
  // those that stay form one row of copies, drawn as one.
  const CharCode& c = g_CharCodeData[code];
  const int hw = TruncToInt(c.width * 1.0f * 0.5);
  const int hh = TruncToInt(c.height * 1.0f * 0.5);
  const int cy = y - c.ofs_y1 - c.ofs_y2;
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i) {
    const long long cx = x + static_cast<long long>(step) * i + c.ofs_x1 + c.ofs_x2;
    if (Culled(cx - hw, cx + hw, static_cast<long long>(cy) - hh, static_cast<long long>(cy) + hh,
               false))
      continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return;
  const int cx = static_cast<int>(x + static_cast<long long>(step) * first + c.ofs_x1 + c.ofs_x2);
  SubmitPlainSprite(code, cx - c.width / 2, cy - c.height / 2, c.width, c.height, last - first + 1,
                    step);
}

// Draws a rectangle of a slot with its top-left at (x, y).
void BltFunction(int slot, int x, int y, int src_x, int src_y, int w, int h, float, float, int,
                 int r, int g, int b, int alpha, float, int, int flip) {
  DrawTinted(slot, x, y, src_x, src_y, w, h, r, g, b, alpha, flip);
}

// Draws a rectangle of a slot centred on (x, y).
void BltFunctionEx(int slot, int x, int y, int src_x, int src_y, int w, int h, float, float, int,
                   int r, int g, int b, int alpha, float, int, int flip) {
  DrawTinted(slot, x - w / 2, y - h / 2, src_x, src_y, w, h, r, g, b, alpha, flip);
}

// The mosaic, the plain copy or the blend, by the colour word (red in the
// low byte).
void BltFunctionBGR(int slot, int x, int y, int src_x, int src_y, int w, int h, int, int alpha,
                    int flip, int colour) {
  SubmitPicture(SlotSurface(slot), x, y, src_x, src_y, w, h, alpha, flip, colour, g_Mozaike);
}

// Tints and fades a rectangle over the destination; pure green source pixels
// are transparent. Draws nothing on an 8-bit destination.
void rgb_blend(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w, int h,
               float fr, float fg, float fb, float fa) {
  SubmitBlend(src, dst, dx, dy, sx, sy, w, h, fr, fg, fb, fa, 0);
}

// Paints a rectangle as cell x cell blocks, each in the colour sampled at the
// block's corner (one pixel in for the first row and column); transparent
// samples leave their block unpainted. Samples never leave the source.
void BltMozaiku(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int sx, int sy, int w, int h,
                int cell) {
  SubmitMosaic(src, dst, dx, dy, sx, sy, w, h, cell);
}

// Switches the mosaic for all later sprites (cell size above 1 means on).
void SetMozaiku(int cell) {
  g_Mozaike = cell;
}

// Switches the culling of off-screen sprites (on while exactly 1).
void SetObjSetClip(int on) {
  g_IsClip = on;
}

// The raw pixel at (x, y) by the surface's bytes per pixel; no checks, no lock.
Uint32 SDL_wheel_GetPixel(SDL_Surface* surface, int x, int y) {
  int bpp = surface->format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) +
                   static_cast<long>(y) * surface->pitch + static_cast<long>(x) * bpp;
  return ReadRawPixel(p, bpp);
}

// Writes a raw pixel at (x, y), the coordinates taken as 16-bit values; no checks, no lock.
void SDL_wheel_PutPixel(SDL_Surface* surface, int x, int y, Uint32 pixel) {
  int px = static_cast<Sint16>(static_cast<Uint16>(static_cast<unsigned>(x) & 0xffffu));
  int py = static_cast<Sint16>(static_cast<Uint16>(static_cast<unsigned>(y) & 0xffffu));
  int bpp = surface->format->BytesPerPixel;
  Uint8* p = static_cast<Uint8*>(surface->pixels) + static_cast<long>(py) * surface->pitch +
             static_cast<long>(px) * bpp;
  WriteRawPixel(p, bpp, pixel);
  NotePixelsChanged();
}

// A colour in the drawing target's pixel format, each component modulo 256.
Uint32 SDL_wheel_MapRgba(int r, int g, int b, int a) {
  if (!g_screen) return 0;
  return SDL_MapRGBA(g_screen->format, static_cast<Uint8>(r & 255), static_cast<Uint8>(g & 255),
                     static_cast<Uint8>(b & 255), static_cast<Uint8>(a & 255));
}
