// The browser's gamepad list is read on every frame's event pump, so a pad
// plugged in later already works; there is nothing to watch.
#include "frame/padwatch.h"

void WatchPads() {}

void SetPadWatch(const char*, int (*)()) {}
