# Builds the web edition for the web tests: cmake -DSOURCE=... -DWEB_BUILD=...
# -DASSETS=... -P build.cmake. Emscripten's emcc finds its node modules in
# Debian's node path.
set(ENV{NODE_PATH} /usr/share/nodejs)
if(NOT EXISTS ${WEB_BUILD}/CMakeCache.txt)
  execute_process(COMMAND emcmake cmake -S ${SOURCE} -B ${WEB_BUILD} -DCMAKE_BUILD_TYPE=Release
                          -DTESSAROON_ASSETS=${ASSETS}
                  RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "configuring the web build failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WEB_BUILD} -j 4 RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "building the web edition failed")
endif()
