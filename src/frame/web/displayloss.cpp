// A page has no display to lose.
#include "frame/init.h"

void CatchDisplayLoss() {}
