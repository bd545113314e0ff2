// Showing a finished frame. The game always draws its 640 x 360 picture into
// the top-left corner of the window surface; a doubled window or a full
// screen shows it enlarged by a whole factor, each pixel a square block,
// centred with black around it.
#pragma once

#include <stdint.h>

enum { PICTURE_W = 640, PICTURE_H = 360 };

// How a finished frame reaches the screen. SDL draws the window through
// OpenGL by default, which a real graphics card does best but which, on a
// machine whose OpenGL is a software rasteriser, costs many times the frame
// itself; there the game enlarges the frame straight into shared memory the
// X server copies to the window (xshm.h), or, where that cannot be had, SDL's
// software renderer writes the pixels into the window.
enum PresentPath {
  PRESENT_AS_ASKED = 0,     // the player set SDL's own variables: they decide
  PRESENT_GL = 1,           // SDL's default: the frame uploaded through OpenGL
  PRESENT_FRAMEBUFFER = 2,  // shared memory with the X server, else SDL's software renderer
};

// What the choice looks at.
struct PresentMachine {
  int player_set;   // SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION is set
  int wayland;      // the window opens on Wayland, which takes pixels only through OpenGL
  int gpu;          // a graphics card's device (/dev/dri/renderD*, /dev/nvidiactl) can be opened
  int software_gl;  // OpenGL is asked to rasterise in software (LIBGL_ALWAYS_SOFTWARE,
                    // GALLIUM_DRIVER=llvmpipe or softpipe)
};

// The cheapest path that shows the frame exactly on such a machine.
PresentPath ChoosePresentPath(const PresentMachine& m);
// This machine, as the environment and /dev show it.
PresentMachine ThisMachine();
// The path PresentHints chose ("as asked", "gl", "framebuffer").
const char* PresentPathName(PresentPath path);
// Before SDL starts: chooses the present path for this machine (setting
// SDL's hints for it, never over a value the player set) and asks SDL for
// nearest-pixel scaling wherever it scales the window itself. Returns the path.
PresentPath PresentHints();
// What PresentHints chose (as asked, before it ran).
PresentPath PresentPathChosen();
// The desktop's size as the video driver reports it before a mode is set;
// 0 when unknown (a page, or no size reported).
int DesktopSize(int* w, int* h);
// The largest whole factor by which the picture fits a window of w x h; 0
// when it does not fit at all.
int PresentFactor(int w, int h);
// Enlarges the picture in the top-left corner of the drawing target by
// scale (at most the largest factor that fits), centred in the target, and
// paints the rest of the target black. Nearest pixel, no smoothing.
void BltGSreface(int scale);
// The same enlargement, by the largest factor that fits, into the pixels of
// another w x h image of the drawing target's format (pitch bytes a row).
void EnlargePictureInto(void* pixels, int pitch, int w, int h);
// Shows the finished frame: enlarged to the window when the window is larger
// than the picture, then handed to the window system when hand_over is set
// (headless runs only read the drawn picture).
void PresentFrame(int hand_over);
// A digest of the finished 640 x 360 picture (and of the palette in 8 bits):
// equal digests, the same picture on the screen.
uint64_t PictureDigest();
// How many frames have been handed to the window system since the start.
long PresentedFrames();
