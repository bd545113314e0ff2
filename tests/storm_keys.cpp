// Key taps at a steady rate for the input storm: the arrow keys and C in
// turn, each a press and a release, sent through the X server's test
// extension to whatever window has the focus. Paced against the clock, so a
// server that falls behind lowers the rate instead of piling events up in
// this process; prints what it sent.
//   storm_keys EVENTS_PER_SECOND SECONDS
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: storm_keys EVENTS_PER_SECOND SECONDS\n");
    return 2;
  }
  const double rate = atof(argv[1]), seconds = atof(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  int event_base, error_base, major, minor;
  if (!d || !XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
    fprintf(stderr, "storm_keys: no X display with the test extension\n");
    return 1;
  }
  const char* const kKeys[] = {"Up", "Left", "Down", "Right", "c"};
  KeyCode codes[5];
  for (int i = 0; i < 5; ++i) codes[i] = XKeysymToKeycode(d, XStringToKeysym(kKeys[i]));
  long sent = 0;
  const double t0 = Now();
  for (double t = 0; t < seconds; t = Now() - t0) {
    // Every tap due by now, then a round trip: the server has taken them.
    for (long due = (long)(t * rate); sent < due; sent += 2) {
      KeyCode k = codes[(sent / 2) % 5];
      XTestFakeKeyEvent(d, k, True, CurrentTime);
      XTestFakeKeyEvent(d, k, False, CurrentTime);
    }
    XSync(d, False);
    const timespec ms = {0, 1000000};
    nanosleep(&ms, nullptr);
  }
  const double elapsed = Now() - t0;
  printf("%ld %.0f\n", sent, elapsed * 1000);
  XCloseDisplay(d);
  return 0;
}
