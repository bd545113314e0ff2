// Platform services: surface slots and rectangle copies, sprite drawing,
// the bitmap font, and keyboard/joystick input folded into key events.
// Each has a header of its own; this one brings them all.
#pragma once

#include "platform/blit.h"
#include "platform/columns.h"
#include "platform/cpu.h"
#include "platform/drawlist.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/surface.h"
