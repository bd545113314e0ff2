# The web edition: the game's own sources (the targets tessaroon_core and
# tessaroon_headless, made as on the desktop) compiled to WebAssembly by
# Emscripten, over the browser layer in src/platform/web and src/sound/web
# (screen and pictures in plain memory, keys, gamepad, timer, audio),
# optimised as the build type says. The pictures and sounds come from a
# desktop build's run directory, made there by the asset generator.
#
#   emcmake cmake -S . -B build-web -DTESSAROON_ASSETS=<desktop build>/run
#   cmake --build build-web        -> build-web/web/ (index.html, .js, .wasm, .data)
#                                     and build-web/bench-page/ for make bench-web
set(TESSAROON_ASSETS "${PROJECT_SOURCE_DIR}/build/run" CACHE PATH
    "run directory of a desktop build that holds image/ and sound/")

# The game is written against SDL 1.2 and SDL_mixer 1.2; here the browser
# layer implements the calls the game makes, declared in its own headers
# (src/platform/web/web_sdl.h, src/sound/web/web_mixer.h) that <SDL.h> and
# <SDL_mixer.h> bring in. No SDL of the host's is needed, and Emscripten's
# own SDL (canvas surfaces, no colour keys) stays out.
target_include_directories(tessaroon_core SYSTEM PUBLIC ${PROJECT_SOURCE_DIR}/src/platform/web/include
                           ${PROJECT_SOURCE_DIR}/src/sound/web/include)
target_compile_options(tessaroon_core PUBLIC -msimd128 -sUSE_SDL=0)
target_link_options(tessaroon_core PUBLIC -sUSE_SDL=0)

set(WEB_JS_LIBRARIES
    ${PROJECT_SOURCE_DIR}/src/platform/web/browser.js
    ${PROJECT_SOURCE_DIR}/src/sound/web/audio.js)
set(WEB_LINK_FLAGS -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576)
foreach(lib ${WEB_JS_LIBRARIES})
  list(APPEND WEB_LINK_FLAGS "--js-library=${lib}")
endforeach()

set(WEB_PAGE_DEPENDS ${WEB_JS_LIBRARIES} ${PROJECT_SOURCE_DIR}/src/platform/web/storage.js)
foreach(stamp image.stamp sound.stamp)
  if(EXISTS ${TESSAROON_ASSETS}/${stamp})
    list(APPEND WEB_PAGE_DEPENDS ${TESSAROON_ASSETS}/${stamp})
  endif()
endforeach()

find_program(WEB_NODE NAMES node nodejs REQUIRED)

# A page: index.html beside the game's script, wasm and packed data in the
# folder out. Extra sources and exported calls are the benchmark page's.
function(tessaroon_web_page target out libraries exports)
  file(MAKE_DIRECTORY ${out})
  add_executable(${target} ${PROJECT_SOURCE_DIR}/src/frame/main.cpp ${ARGN})
  target_link_libraries(${target} PRIVATE ${libraries})
  target_link_options(${target} PRIVATE ${WEB_LINK_FLAGS}
      -sENVIRONMENT=web -lidbfs.js
      "--pre-js=${PROJECT_SOURCE_DIR}/src/platform/web/storage.js"
      "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_WebSaveNow,_WebRestart,_WebKeySetup,_WebGameSteps,_WebFrameStats,_WebGameState${exports}"
      "--preload-file=${TESSAROON_ASSETS}/image@/image"
      "--preload-file=${TESSAROON_ASSETS}/sound@/sound")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME tessaroon
      RUNTIME_OUTPUT_DIRECTORY ${out} SUFFIX ".js" LINK_DEPENDS "${WEB_PAGE_DEPENDS}")
  add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DSCRIPT=${out}/tessaroon.js -P ${PROJECT_SOURCE_DIR}/cmake/web_check.cmake)
  # The page's own files beside the game, then every file named by its
  # content hash (files.json) and the service worker of this build.
  set(page_files index.html manifest.webmanifest icon.svg unpack.js replays.js)
  set(page_sources)
  foreach(f ${page_files})
    list(APPEND page_sources ${PROJECT_SOURCE_DIR}/src/platform/web/${f})
  endforeach()
  add_custom_command(OUTPUT ${out}/files.json ${out}/sw.js
      COMMAND ${CMAKE_COMMAND} -E copy ${page_sources} ${out}
      COMMAND ${WEB_NODE} ${PROJECT_SOURCE_DIR}/tools/web/stamp.js ${out}
              ${PROJECT_SOURCE_DIR}/src/platform/web/sw.js
      DEPENDS ${target} ${page_sources} ${PROJECT_SOURCE_DIR}/src/platform/web/sw.js
              ${PROJECT_SOURCE_DIR}/tools/web/stamp.js)
  add_custom_target(${target}_page ALL DEPENDS ${out}/files.json)
endfunction()

tessaroon_web_page(tessaroon ${CMAKE_BINARY_DIR}/web tessaroon_core
    ",_WebWatchReplay,_WebWatchStop,_WebWatchStatus,_WebWatchFrame,_WebWatchFrames,_WebWatchFailedAt,_WebReplayErrorText")
# The same page playing a recorded game on request (make bench-web).
tessaroon_web_page(tessaroon-bench ${CMAKE_BINARY_DIR}/bench-page tessaroon_headless
    ",_WebPlayReplay,_WebReplayStatus" ${PROJECT_SOURCE_DIR}/bench/web_replay.cpp)

# The replay checker for node: the golden replays verified inside the web
# build, reading the real files of the directory it runs in.
add_executable(tessaroon-replay ${PROJECT_SOURCE_DIR}/tools/replay/main.cpp)
target_link_libraries(tessaroon-replay PRIVATE tessaroon_headless)
target_link_options(tessaroon-replay PRIVATE ${WEB_LINK_FLAGS}
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
set_target_properties(tessaroon-replay PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${WEB_JS_LIBRARIES}")
add_custom_command(TARGET tessaroon-replay POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${CMAKE_BINARY_DIR}/tessaroon-replay.js -P ${PROJECT_SOURCE_DIR}/cmake/web_check.cmake)
