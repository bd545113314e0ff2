// Showing a finished frame. The game always draws its 640 x 360 picture into
// the top-left corner of the window surface; a doubled window or a full
// screen shows it enlarged by a whole factor, each pixel a square block,
// centred with black around it.
#pragma once

enum { PICTURE_W = 640, PICTURE_H = 360 };

// Before SDL starts: asks SDL for nearest-pixel scaling wherever it scales
// the window itself, unless the player has set that already.
void PresentHints();
// The size of the full-screen mode: the desktop's, so that the screen shows
// the window pixel for pixel; 640*scale x 360*scale when the desktop is
// unknown or smaller than the picture.
void FullScreenSize(int scale, int* w, int* h);
// The largest whole factor by which the picture fits a window of w x h; 0
// when it does not fit at all.
int PresentFactor(int w, int h);
// Enlarges the picture in the top-left corner of the drawing target by
// scale (at most the largest factor that fits), centred in the target, and
// paints the rest of the target black. Nearest pixel, no smoothing.
void BltGSreface(int scale);
// The same enlargement through SDL_gfx's generic zoom into a new surface:
// the reference the fast one is held to by the tests and the benchmark.
void BltGSrefaceRotozoom(int scale);
// Shows the finished frame: enlarged to the window when the window is larger
// than the picture, then handed to the window system when hand_over is set
// (headless runs only read the drawn picture).
void PresentFrame(int hand_over);
