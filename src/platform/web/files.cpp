// SDL 1.2's file streams and BMP reader for the browser: the pictures and
// sounds are files of the program's file system (packed with the page), so
// streams are plain stdio files as in SDL itself.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Returns the new position counted from the start of the file, so a seek of 0 from SEEK_CUR simply
// asks where the stream stands; ReadBmp uses it that way.
int StdioSeek(SDL_RWops* rw, int offset, int whence) {
  FILE* fp = rw->hidden.stdio.fp;
  if (fseek(fp, offset, whence) != 0) {
    SDL_SetError("Error seeking in datastream");
    return -1;
  }
  return static_cast<int>(ftell(fp));
}

int StdioRead(SDL_RWops* rw, void* ptr, int size, int maxnum) {
  // A size or count of zero or less reads nothing; without this check a negative value would turn
  // into a huge size_t.
  if (size <= 0 || maxnum <= 0) return 0;
  // The result counts whole items, not bytes: a palette read with size 4 returns the number of
  // entries, while reads with size 1 return bytes.
  return static_cast<int>(
      fread(ptr, static_cast<size_t>(size), static_cast<size_t>(maxnum), rw->hidden.stdio.fp));
}

int StdioWrite(SDL_RWops* rw, const void* ptr, int size, int num) {
  if (size <= 0 || num <= 0) return 0;
  return static_cast<int>(
      fwrite(ptr, static_cast<size_t>(size), static_cast<size_t>(num), rw->hidden.stdio.fp));
}

// The stream object is freed whether or not fclose succeeds, so rw must not be used afterwards.
// The FILE itself is closed only if autoclose was set.
int StdioClose(SDL_RWops* rw) {
  int status = 0;
  if (rw->hidden.stdio.autoclose && fclose(rw->hidden.stdio.fp) != 0) status = -1;
  SDL_FreeRW(rw);
  return status;
}

Uint32 Le32(const Uint8* p) {
  // The top byte is widened to unsigned before the shift, as 0x80 or more shifted by 24 does not
  // fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<Uint32>(p[3]) << 24);
}

Uint16 Le16(const Uint8* p) {
  return static_cast<Uint16>(p[0] | (p[1] << 8));
}

// Reads an uncompressed BMP of 8, 24 or 32 bits per pixel (or 16/32 with
// bit fields), bottom-up or top-down, as SDL 1.2 lays it out in a surface.
SDL_Surface* ReadBmp(SDL_RWops* rw) {
  Uint8 head[54];
  // Every later seek is relative to this position, so a picture may begin in the middle of a
  // stream.
  const int start = SDL_RWseek(rw, 0, SEEK_CUR);
  if (start < 0 || SDL_RWread(rw, head, 1, 54) != 54 || head[0] != 'B' || head[1] != 'M') {
    SDL_SetError("File is not a Windows BMP file");
    return nullptr;
  }
  const Uint32 offset = Le32(head + 10), info = Le32(head + 14);
  const int w = static_cast<Sint32>(Le32(head + 18));
  int h = static_cast<Sint32>(Le32(head + 22));
  const int bpp = Le16(head + 28);
  const Uint32 compression = Le32(head + 30);
  Uint32 colours = Le32(head + 46);
  const bool top_down = h < 0;
  // A negative height marks rows stored from the top down; from here on h is the plain row count.
  if (top_down) h = -h;
  if (info < 40 || w <= 0 || h <= 0 || w > 16384 || h > 16384 ||
      !(compression == 0 || (compression == 3 && (bpp == 16 || bpp == 32))) ||
      !(bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) {
    SDL_SetError("Unsupported BMP file");
    return nullptr;
  }
  Uint32 rmask = 0, gmask = 0, bmask = 0;
  if (bpp == 24 || (bpp == 32 && compression == 0)) {
    rmask = 0x00ff0000, gmask = 0x0000ff00, bmask = 0x000000ff;
  } else if (bpp == 16 && compression == 0) {
    rmask = 0x7c00, gmask = 0x03e0, bmask = 0x001f;
  } else if (compression == 3) {
    Uint8 m[12];
    if (SDL_RWseek(rw, start + 14 + 40, SEEK_SET) < 0 || SDL_RWread(rw, m, 1, 12) != 12)
      return nullptr;
    rmask = Le32(m), gmask = Le32(m + 4), bmask = Le32(m + 8);
  }
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, rmask, gmask, bmask, 0);
  if (!s) return nullptr;
  if (bpp == 8) {
    // Zero means a full palette of 256. Larger counts are cut to 256, which is all that pal holds.
    if (colours == 0 || colours > 256) colours = 256;
    Uint8 pal[256 * 4];
    if (SDL_RWseek(rw, start + 14 + static_cast<int>(info), SEEK_SET) < 0 ||
        SDL_RWread(rw, pal, 4, static_cast<int>(colours)) != static_cast<int>(colours)) {
      SDL_FreeSurface(s);
      return nullptr;
    }
    SDL_Palette* p = s->format->palette;
    p->ncolors = static_cast<int>(colours);
    // File entries are stored blue, green, red, unused, hence the indexes 2, 1, 0.
    for (Uint32 i = 0; i < colours; ++i)
      p->colors[i] = SDL_Color{pal[4 * i + 2], pal[4 * i + 1], pal[4 * i], 0};
  }
  // Stored rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as
  // 16.
  const int row_bytes = (w * bpp / 8 + 3) & ~3;
  if (SDL_RWseek(rw, start + static_cast<int>(offset), SEEK_SET) < 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  Uint8* row = static_cast<Uint8*>(malloc(static_cast<size_t>(row_bytes)));
  for (int i = 0; row && i < h; ++i) {
    if (SDL_RWread(rw, row, 1, row_bytes) != row_bytes) {
      free(row);
      SDL_FreeSurface(s);
      SDL_SetError("Error reading BMP data");
      return nullptr;
    }
    // Bottom-up files begin with the lowest row: with h = 4, the first row read goes to y = 3.
    const int y = top_down ? i : h - 1 - i;
    memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, row, static_cast<size_t>(w * bpp / 8));
  }
  if (!row) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  free(row);
  return s;
}

}  // namespace

extern "C" {

SDL_RWops* SDL_AllocRW(void) {
  SDL_RWops* rw = static_cast<SDL_RWops*>(calloc(1, sizeof(SDL_RWops)));
  if (!rw) SDL_SetError("Out of memory");
  return rw;
}

void SDL_FreeRW(SDL_RWops* rw) {
  free(rw);
}

// If the stream can't be allocated, fp is left open and still belongs to the caller, even with
// autoclose set.
SDL_RWops* SDL_RWFromFP(FILE* fp, int autoclose) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->seek = StdioSeek, rw->read = StdioRead, rw->write = StdioWrite, rw->close = StdioClose;
  rw->hidden.stdio.fp = fp;
  rw->hidden.stdio.autoclose = autoclose;
  return rw;
}

SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* rw, int freesrc) {
  if (!rw) return nullptr;
  SDL_Surface* s = ReadBmp(rw);
  // The stream is closed after a failed read too, so a caller passing freesrc never closes it
  // itself.
  if (freesrc) SDL_RWclose(rw);
  return s;
}

}  // extern "C"
