// A page's picture is as large as the browser makes it: no desktop size.
#include "platform/present.h"

int DesktopSize(int* w, int* h) {
  *w = *h = 0;
  return 0;
}
