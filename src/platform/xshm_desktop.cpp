// Presenting through the X server's shared memory (see xshm.h).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/drawlist.h"
#include "platform/present.h"
#include "platform/surface.h"
#include "platform/x11window.h"
#include "platform/xshm.h"

namespace {

// One image the server reads from shared memory, and whether the server may
// still be copying it.
struct ShmImage {
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool busy = false;
};

Display* s_display;  // the game's own connection
Window s_window;     // SDL's window, drawn into over that connection
GC s_gc;
ShmImage s_images[2];
int s_next;             // the image the next frame goes into
int s_width, s_height;  // the window's size the images were made for
bool s_open;
// A window of the picture's own size needs no enlargement: the game then
// draws straight into image 0 (s_direct, a surface over its pixels) and
// the server copies it from there, with no copy by the game at all.
SDL_Surface* s_direct;
SDL_Surface* s_video;    // SDL's window surface, where drawing goes back to
int s_completion_type;   // the event the server sends when an image is copied
volatile int s_x_error;  // a request of the game's connection was refused
XErrorHandler s_other_errors;

// The server's refusals on the game's own connection close the way (the
// frames go through SDL again); those of SDL's connection go where they went.
int OnXError(Display* display, XErrorEvent* error) {
  if (display == s_display) {
    s_x_error = 1;
    return 0;
  }
  return s_other_errors ? s_other_errors(display, error) : 0;
}

void FreeImage(ShmImage* m) {
  if (m->image) {
    XShmDetach(s_display, &m->segment);
    // The pixels are the segment's and the segment's record is ours: only
    // the image's own record goes.
    m->image->data = nullptr;
    m->image->obdata = nullptr;
    XDestroyImage(m->image);
  }
  if (m->segment.shmaddr && m->segment.shmaddr != reinterpret_cast<char*>(-1))
    shmdt(m->segment.shmaddr);
  *m = ShmImage{};
}

// Drawing goes back to SDL's window surface; with the picture so far when
// frames are to go through SDL from now on.
void LeaveDirect(bool keep_picture) {
  if (!s_direct) return;
  if (g_screen == s_direct) {
    if (keep_picture && s_video && s_video->w == s_direct->w && s_video->h == s_direct->h) {
      SDL_Rect whole = {0, 0, static_cast<Uint16>(s_direct->w), static_cast<Uint16>(s_direct->h)};
      SDL_BlitSurface(s_direct, &whole, s_video, &whole);
    }
    g_screen = s_video;
  }
  if (g_surface_bakup == s_direct) g_surface_bakup = s_video;
  SDL_FreeSurface(s_direct);
  s_direct = nullptr;
  NotePixelsChanged();
}

void FreeImages(bool keep_picture) {
  LeaveDirect(keep_picture);
  if (!s_display) return;
  XSync(s_display, False);  // the server lets go of the segments first
  for (ShmImage& m : s_images) FreeImage(&m);
  if (s_gc) XFreeGC(s_display, s_gc);
  s_gc = nullptr;
  s_open = false;
}

// An image of w x h in the window's visual, its pixels in a fresh segment
// the server has attached.
bool MakeImage(ShmImage* m, Visual* visual, int depth, int w, int h) {
  m->image = XShmCreateImage(s_display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                             &m->segment, static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (!m->image) return false;
  const size_t bytes = static_cast<size_t>(m->image->bytes_per_line) * m->image->height;
  m->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (m->segment.shmid < 0) return false;
  m->segment.shmaddr = static_cast<char*>(shmat(m->segment.shmid, nullptr, 0));
  // Marked for removal at once: the segment goes when both sides let go,
  // however the game ends.
  shmctl(m->segment.shmid, IPC_RMID, nullptr);
  if (m->segment.shmaddr == reinterpret_cast<char*>(-1)) return false;
  m->image->data = m->segment.shmaddr;
  m->segment.readOnly = False;
  return XShmAttach(s_display, &m->segment) != 0;
}

// The images' pixels are the screen surface's format: one 32-bit pixel a
// pixel, the same masks.
bool SameFormat(const XImage* image, const SDL_PixelFormat* f) {
  return image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
         image->red_mask == f->Rmask && image->green_mask == f->Gmask &&
         image->blue_mask == f->Bmask;
}

// A surface over image 0's pixels in the screen's format, holding what
// the screen holds now.
SDL_Surface* DirectSurface(SDL_Surface* screen) {
  const SDL_PixelFormat* f = screen->format;
  XImage* image = s_images[0].image;
  SDL_Surface* d = SDL_CreateRGBSurfaceFrom(image->data, s_width, s_height, 32,
                                            image->bytes_per_line, f->Rmask, f->Gmask, f->Bmask, 0);
  if (!d) return nullptr;
  SDL_Rect whole = {0, 0, static_cast<Uint16>(s_width), static_cast<Uint16>(s_height)};
  SDL_BlitSurface(screen, &whole, d, &whole);
  return d;
}

// Waits until the server has copied image m; never blocks on a request
// that was refused (an error answers it instead of the copy's event).
void WaitForImage(ShmImage* m) {
  while (XPending(s_display) > 0) {
    XEvent ev;
    XNextEvent(s_display, &ev);
    if (ev.type != s_completion_type) continue;
    const auto& done = reinterpret_cast<const XShmCompletionEvent&>(ev);
    for (ShmImage& i : s_images)
      if (i.image && done.shmseg == i.segment.shmseg) i.busy = false;
  }
  if (!m->busy) return;
  XSync(s_display, False);  // every request answered: the copy is done or refused
  m->busy = false;
}

}  // namespace

SDL_Surface* XShmBegin(SDL_Surface* screen) {
  FreeImages(false);
  if (PresentPathChosen() != PRESENT_FRAMEBUFFER || !screen || screen->format->BytesPerPixel != 4)
    return screen;
  Display* sdl_display;
  Window window;
  if (!SdlX11Window(&sdl_display, &window)) return screen;
  if (!s_display) {
    s_display = XOpenDisplay(DisplayString(sdl_display));
    if (!s_display) return screen;
    s_other_errors = XSetErrorHandler(OnXError);
  }
  if (!XShmQueryExtension(s_display)) return screen;
  XWindowAttributes wa;
  s_x_error = 0;
  if (!XGetWindowAttributes(s_display, window, &wa) || wa.width != screen->w ||
      wa.height != screen->h)
    return screen;
  s_window = window;
  s_width = screen->w;
  s_height = screen->h;
  const bool direct = s_width == PICTURE_W && s_height == PICTURE_H;
  bool made = true;
  for (int i = 0; i < (direct ? 1 : 2); ++i)
    made = made && MakeImage(&s_images[i], wa.visual, wa.depth, s_width, s_height) &&
           SameFormat(s_images[i].image, screen->format);
  s_gc = XCreateGC(s_display, s_window, 0, nullptr);
  XSync(s_display, False);  // a server that cannot attach the memory says so here
  if (!made || !s_gc || s_x_error) {
    FreeImages(false);
    return screen;
  }
  s_completion_type = XShmGetEventBase(s_display) + ShmCompletion;
  s_next = 0;
  s_open = true;
  s_video = screen;
  if (direct && !(s_direct = DirectSurface(screen))) FreeImages(false);
  return s_direct ? s_direct : screen;
}

int XShmPresent(SDL_Surface* screen) {
  if (!s_open || s_x_error) {
    if (s_open) FreeImages(true);
    return 0;
  }
  if (s_direct) {
    if (screen != s_direct) return 0;
    FlushDraw();
    // The next frame draws into these very pixels: the copy must be done
    // first. It is done when the server has answered what came after it.
    XShmPutImage(s_display, s_window, s_gc, s_images[0].image, 0, 0, 0, 0,
                 static_cast<unsigned>(s_width), static_cast<unsigned>(s_height), False);
    XSync(s_display, False);
    if (!s_x_error) return 1;
    FreeImages(true);
    return 0;
  }
  if (screen->w != s_width || screen->h != s_height) return 0;
  ShmImage* m = &s_images[s_next];
  WaitForImage(m);
  EnlargePictureInto(m->image->data, m->image->bytes_per_line, s_width, s_height);
  XShmPutImage(s_display, s_window, s_gc, m->image, 0, 0, 0, 0, static_cast<unsigned>(s_width),
               static_cast<unsigned>(s_height), True);
  XFlush(s_display);
  m->busy = true;
  s_next ^= 1;
  return 1;
}

void XShmEnd() {
  FreeImages(true);
  if (!s_display) return;
  XCloseDisplay(s_display);
  s_display = nullptr;
  XSetErrorHandler(s_other_errors);
}
