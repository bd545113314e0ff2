# Fails when Emscripten's own SDL found its way into the page's script: a
# call of SDL or SDL_mixer that the browser layer lacks would otherwise be
# served by that library's canvas surfaces and no-op colour keys.
file(READ ${SCRIPT} js)
string(REGEX MATCHALL "function _(SDL|Mix|IMG|TTF)_[A-Za-z_]+" found "${js}")
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "the browser layer lacks: ${found}")
endif()
