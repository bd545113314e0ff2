// <SDL.h> of the web edition: the browser layer's own SDL 1.2 interface.
#pragma once

#include "platform/web/web_sdl.h"
