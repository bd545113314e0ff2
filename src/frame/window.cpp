// The window as the player handles it, and what showing a frame costs.
#include "frame/window.h"

#include "act/act.h"
#include "frame/display.h"
#include "frame/options.h"
#include "frame/setscene.h"
#include "platform/drawlist.h"
#include "platform/present.h"
#include "platform/surface.h"
#include "platform/xkeys.h"
#include "platform/xshm.h"
#include "save/gameflag.h"

namespace {

int s_bpp = 32;
WindowChoice s_now = {0, PICTURE_W, PICTURE_H};
int s_window_w = PICTURE_W, s_window_h = PICTURE_H;  // the size full screen goes back to
int s_visible = 1;
int s_drawn = 1;               // this frame's picture was drawn (the window could be seen)
int s_desktop_w, s_desktop_h;  // 0 when unknown
// A mode the player asked for, opened once the frame has been shown.
int s_pending;
WindowChoice s_next;
// Showing a picture that stands still: its digest, and how many frames ago
// it was last handed over; 0 asks for the next frame to be shown whatever.
uint64_t s_shown_digest;
int s_since_shown;
// The digest last taken, and the picture generation it was taken at.
uint64_t s_digest;
unsigned s_digest_generation = ~0u;
// A still picture is shown again this often, in case the window system
// lost it without telling (about a second).
const int kStillRefresh = 62;

// A window size a start may open: at least the picture, at most the largest
// --scale, and inside the desktop when that is known.
int window_fits(int w, int h, int desktop_w, int desktop_h) {
  if (w < PICTURE_W || h < PICTURE_H) return 0;
  if (w > PICTURE_W * MAX_WINDOW_SCALE || h > PICTURE_H * MAX_WINDOW_SCALE) return 0;
  if (desktop_w > 0 && desktop_h > 0 && (w > desktop_w || h > desktop_h)) return 0;
  return 1;
}

// The player's choice goes into the settings, for the next start.
void remember_choice() {
  gameflag[SAVE_WINDOW_MODE] = s_now.fullscreen ? 2 : 1;
  gameflag[SAVE_WINDOW_W] = s_window_w;
  gameflag[SAVE_WINDOW_H] = s_window_h;
}

void ask_for(int fullscreen, int w, int h) {
  s_next.fullscreen = fullscreen;
  s_next.w = w < PICTURE_W ? PICTURE_W : w;
  s_next.h = h < PICTURE_H ? PICTURE_H : h;
  s_pending = 1;
}

// The keys that switch between the window and full screen.
int is_fullscreen_key(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F11) return 1;
  return key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace

void NoteDesktopSize(int w, int h) {
  s_desktop_w = w;
  s_desktop_h = h;
}

WindowChoice StartWindowChoice(int fullscreen, int scale, int given) {
  const int desktop_w = s_desktop_w, desktop_h = s_desktop_h;
  WindowChoice c = {fullscreen, PICTURE_W * scale, PICTURE_H * scale};
  const int mode = gameflag[SAVE_WINDOW_MODE];
  const int w = gameflag[SAVE_WINDOW_W], h = gameflag[SAVE_WINDOW_H];
  const int size_ok = window_fits(w, h, desktop_w, desktop_h);
  // Full screen goes back to the stored window when that is sound.
  s_window_w = size_ok ? w : PICTURE_W;
  s_window_h = size_ok ? h : PICTURE_H;
  if (given) {
    if (!fullscreen) {
      s_window_w = c.w;
      s_window_h = c.h;
    }
    return c;
  }
  if (mode == 2) return {1, s_window_w, s_window_h};
  if (mode == 1 && size_ok) return {0, w, h};
  return c;
}

int SetWindowMode(int bpp, const WindowChoice& choice) {
  // The 8-bit palette is the surface's: copied out before the old mode goes.
  SDL_Color colours[256];
  int ncolours = 0;
  if (!g_screen) {  // a new window: nothing of an earlier one holds
    s_visible = 1;
    s_pending = 0;
  }
  if (g_screen && g_screen->format->palette && g_screen->format->palette->colors) {
    const SDL_Palette* pal = g_screen->format->palette;
    ncolours = pal->ncolors < 256 ? pal->ncolors : 256;
    for (int i = 0; i < ncolours; ++i) colours[i] = pal->colors[i];
  }
  // Full screen takes the desktop's size, so that the screen shows the
  // window pixel for pixel; the asked size where the desktop is unknown or
  // smaller than the picture.
  int w = choice.w, h = choice.h;
  if (choice.fullscreen && PresentFactor(s_desktop_w, s_desktop_h) >= 1) {
    w = s_desktop_w;
    h = s_desktop_h;
  }
  const Uint32 flags = choice.fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE;
  SDL_Surface* s = SDL_SetVideoMode(w, h, bpp, flags);
  if (!s && g_screen) {
    // Refused: back to the mode that was open.
    int ow = s_now.w, oh = s_now.h;
    s = SDL_SetVideoMode(ow, oh, s_bpp, s_now.fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE);
    g_screen = s;
    if (!s) return -1;
  } else {
    g_screen = s;
    if (!s) return -1;
    s_bpp = bpp;
    s_now = {choice.fullscreen, s->w, s->h};
    if (!choice.fullscreen) {
      s_window_w = s->w;
      s_window_h = s->h;
    }
  }
  SDL_Rect whole = {0, 0, static_cast<Uint16>(g_screen->w), static_cast<Uint16>(g_screen->h)};
  SDL_SetClipRect(g_screen, &whole);
  if (ncolours > 0) SDL_SetPalette(g_screen, SDL_LOGPAL | SDL_PHYSPAL, colours, 0, ncolours);
  g_screen = XShmBegin(g_screen);
  NotePixelsChanged();
  XKeysBegin();
  s_since_shown = 0;
  return s ? 0 : -1;
}

WindowChoice CurrentWindow() {
  return s_now;
}

void NoteWindowEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_ACTIVEEVENT:
      if (ev.active.state & SDL_APPACTIVE) {
        s_visible = ev.active.gain != 0;
        s_since_shown = 0;
      }
      break;
    case SDL_VIDEOEXPOSE:
      s_since_shown = 0;
      break;
    case SDL_VIDEORESIZE:
      // The window manager's answer to a mode just set is no new request.
      if (!s_now.fullscreen && (ev.resize.w != s_now.w || ev.resize.h != s_now.h))
        ask_for(0, ev.resize.w, ev.resize.h);
      break;
    case SDL_KEYDOWN:
      if (is_fullscreen_key(ev.key)) {
        const int fullscreen = s_pending ? s_next.fullscreen : s_now.fullscreen;
        ask_for(!fullscreen, s_window_w, s_window_h);
      }
      break;
    default:
      break;
  }
}

void ShowFrame(int hand_over) {
  if (!hand_over) {
    PresentFrame(0);
    return;
  }
  if (s_visible && s_drawn) {
    // A game in play changes its picture every frame: no digest to pay.
    const int moving = g_scene == SCENE_ACT && scene != ACT_PAUSE;
    // Nothing drawn since the last digest: the picture is the one it read.
    if (!moving && PixelsChangedSince(&s_digest_generation)) s_digest = PictureDigest();
    const uint64_t digest = moving ? 0 : s_digest;
    if (moving || s_since_shown == 0 || digest != s_shown_digest ||
        s_since_shown >= kStillRefresh) {
      PresentFrame(1);
      s_shown_digest = digest;
      s_since_shown = 0;
    }
    ++s_since_shown;
  }
  if (!s_pending) return;
  s_pending = 0;
  if (s_next.fullscreen == s_now.fullscreen && s_next.w == s_now.w && s_next.h == s_now.h) return;
  if (SetWindowMode(s_bpp, s_next) != 0) return;
  if (s_now.fullscreen) PlaceFullScreenWindow();
  remember_choice();
}

int DrawThisFrame() {
  s_drawn = s_visible;
  return s_drawn;
}

int WindowVisible() {
  return s_visible;
}
