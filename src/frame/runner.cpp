// Placeholder until this part is built.
#include "frame/runner.h"

int HeadlessOpen(int, int) { return -1; }
int RunHeadless(const HeadlessRun&) { return 0; }
void HeadlessClose(int) {}
