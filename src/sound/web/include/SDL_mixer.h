// <SDL_mixer.h> of the web edition: the browser layer's own SDL_mixer interface.
#pragma once

#include "sound/web/web_mixer.h"
