// Nearest-colour conversion of pictures for an 8-bit display.
#include "platform/palette8.h"

#include <climits>
#include <cstdint>
#include <unordered_map>

#include "platform/pixels.h"

namespace {

// The palette entry nearest to a colour (squared distance, first on a tie).
uint8_t Nearest(const SDL_Palette* pal, int r, int g, int b) {
  int best = INT_MAX, at = 0;
  for (int i = 0; i < pal->ncolors; ++i) {
    const SDL_Color& c = pal->colors[i];
    int dr = r - c.r, dg = g - c.g, db = b - c.b;
    // At most 3 * 255 * 255 = 195075, so the sum fits an int; no root is needed to compare
    // distances.
    int d = dr * dr + dg * dg + db * db;
    if (d < best) {
      best = d;
      at = i;
      // No later entry can beat an exact match.
      if (d == 0) break;
    }
  }
  return (uint8_t)at;
}

}  // namespace

SDL_Surface* ToDisplayPalette(SDL_Surface* raw) {
  SDL_Surface* display = SDL_GetVideoSurface();
  if (!raw || !display || display->format->BitsPerPixel != 8 || !display->format->palette)
    return nullptr;
  // Only the new surface's format, size and palette matter here: the loop below overwrites each
  // pixel. The caller must free the surface returned.
  SDL_Surface* conv = SDL_DisplayFormat(raw);
  // The loop writes one byte per pixel over raw's width and height, so another depth or size would
  // put its writes in the wrong place.
  if (!conv || conv->format->BitsPerPixel != 8 || conv->w != raw->w || conv->h != raw->h) {
    if (conv) SDL_FreeSurface(conv);
    return nullptr;
  }
  const SDL_Palette* pal = conv->format->palette;
  // Palette entries already found, by colour, so the palette is searched once per distinct colour,
  // not per pixel.
  std::unordered_map<uint32_t, uint8_t> seen;
  SDL_LockSurface(raw);
  SDL_LockSurface(conv);
  for (int y = 0; y < raw->h; ++y) {
    uint8_t* out = static_cast<uint8_t*>(conv->pixels) + y * conv->pitch;
    const Uint8* in = static_cast<const Uint8*>(raw->pixels) + y * raw->pitch;
    const int bpp = raw->format->BytesPerPixel;
    for (int x = 0; x < raw->w; ++x) {
      uint8_t r, g, b;
      SDL_GetRGB(ReadRawPixel(in + x * bpp, bpp), raw->format, &r, &g, &b);
      // Red 16, green 32, blue 48 gives 0x102030.
      uint32_t key = (uint32_t)r << 16 | (uint32_t)g << 8 | b;
      auto it = seen.find(key);
      if (it == seen.end()) it = seen.emplace(key, Nearest(pal, r, g, b)).first;
      out[x] = it->second;
    }
  }
  SDL_UnlockSurface(conv);
  SDL_UnlockSurface(raw);
  return conv;
}
