// Screenshots through libpng (the desktop's; the page's key does nothing).
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frame/screenshot.h"
#include "platform/notice.h"
#include "platform/present.h"
#include "platform/sprite.h"
#include "platform/surface.h"

namespace {

// Relative to the working directory, and created by TakeScreenshot when absent.
const char kShotDir[] = "save/screenshots";
// Moves on only after a successful save, so later shots in the same run skip the names already
// tried. A new run starts at 1 again and walks past the files that exist.
int s_next_number = 1;  // where the search for a free name starts

// libpng reports errors by jumping back to the writer; the message itself
// is not needed, only that it failed.
void PngError(png_structp png, png_const_charp) {
  // The 1 becomes the second return value of setjmp in WriteRows, which then gives up with -1.
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// The rows of the picture as 8-bit RGB, whatever the surface's depth.
// Kept apart from the jump target so nothing with a destructor lives there.
int WriteRows(png_structp png, png_infop info, FILE* out, SDL_Surface* s, int w, int h) {
  // Holds one row of at most PICTURE_W pixels, three bytes each; WritePngFile refuses a larger w
  // before it gets here.
  static png_byte row[PICTURE_W * 3];
  if (setjmp(png_jmpbuf(png))) return -1;
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(SDL_wheel_GetPixel(s, x, y), s->format, &r, &g, &b);
      row[3 * x] = r;
      row[3 * x + 1] = g;
      row[3 * x + 2] = b;
    }
    png_write_row(png, row);
  }
  if (locked) SDL_UnlockSurface(s);
  png_write_end(png, info);
  return 0;
}

}  // namespace

int WritePngFile(const char* path, SDL_Surface* surface, int w, int h) {
  // The surface bounds keep the pixel reads inside the picture.
  if (!surface || w <= 0 || h <= 0 || w > PICTURE_W || w > surface->w || h > surface->h) {
    errno = EINVAL;
    return -1;
  }
  // O_EXCL makes an existing name fail with EEXIST, which TakeScreenshot takes as the sign to try
  // the next number.
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return -1;
  FILE* out = fdopen(fd, "wb");
  if (!out) {
    // close and unlink can change errno, so the reason fdopen failed is kept across them.
    const int err = errno;
    close(fd);
    unlink(path);
    errno = err;
    return -1;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  int rc = png && info ? WriteRows(png, info, out, surface, w, h) : -1;
  // A libpng error need not set errno; EIO then stands in, so a failure never reports 0.
  int err = rc == 0 ? 0 : (errno ? errno : EIO);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Buffered bytes may meet a full disk only here, so success is decided after the flush and sync.
  // An earlier error keeps its own code.
  if (fflush(out) != 0 || fsync(fileno(out)) != 0) {
    if (rc == 0) err = errno;
    rc = -1;
  }
  if (fclose(out) != 0 && rc == 0) {
    err = errno;
    rc = -1;
  }
  if (rc != 0) {
    unlink(path);
    errno = err;
  }
  return rc;
}

int TakeScreenshot() {
  // Both results are ignored: the folders usually exist, and a real failure shows up when the file
  // is opened.
  mkdir("save", 0777);
  mkdir(kShotDir, 0777);
  char path[64];
  char notice[NOTICE_TEXT_MAX + 1];
  for (int n = s_next_number; n <= SHOT_NUMBER_MAX; ++n) {
    snprintf(path, sizeof path, "%s/tessaroon-%04d.png", kShotDir, n);
    // Clears an EEXIST left by the previous number, which would otherwise pass for this one's
    // error.
    errno = 0;
    if (WritePngFile(path, g_screen, PICTURE_W, PICTURE_H) == 0) {
      s_next_number = n + 1;
      snprintf(notice, sizeof notice, "Screenshot saved: %s", path);
      ShowNotice(notice);
      return n;
    }
    // Only a taken name is worth another number; a full disk or a missing permission ends the
    // search.
    if (errno != EEXIST) break;
  }
  const int err = errno;
  fprintf(stderr, "tessaroon: could not save a screenshot in %s: %s\n", kShotDir,
          err == EEXIST ? "every number is taken" : strerror(err));
  snprintf(notice, sizeof notice, "Could not save the screenshot: %s",
           err == EEXIST ? "every number is taken" : strerror(err));
  ShowNotice(notice);
  return -1;
}
