# The web edition: the game's own sources compiled to WebAssembly by
# Emscripten, over the browser layer in src/platform/web and src/sound/web
# (screen and pictures in plain memory, keys, gamepad, timer, audio). The
# pictures and sounds come from a desktop build's run directory, made there
# by the asset generator.
#
#   emcmake cmake -S . -B build-web -DTESSAROON_ASSETS=<desktop build>/run
#   cmake --build build-web        -> build-web/web/ (index.html, .js, .wasm, .data)
#                                     and build-web/bench-page/ for make bench-web
set(TESSAROON_ASSETS "${PROJECT_SOURCE_DIR}/build/run" CACHE PATH
    "run directory of a desktop build that holds image/ and sound/")

file(GLOB_RECURSE TESSAROON_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
list(REMOVE_ITEM TESSAROON_SOURCES ${PROJECT_SOURCE_DIR}/src/frame/main.cpp)
# Where the desktop and the browser differ, each has a file of its own
# (foo_desktop.cpp and web/foo.cpp): the browser's is built here.
list(FILTER TESSAROON_SOURCES EXCLUDE REGEX "_desktop\\.cpp$")
add_library(tessaroon_core STATIC ${TESSAROON_SOURCES})
# Replays name the version that made them, the same on the desktop and here.
set_source_files_properties(src/replay/replayfile.cpp PROPERTIES
  COMPILE_DEFINITIONS TESSAROON_VERSION="${PROJECT_VERSION}")
target_include_directories(tessaroon_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
# The game is written against SDL 1.2, whose headers the desktop build uses
# too; the browser layer implements that API, and Emscripten's own SDL
# (canvas surfaces, no colour keys) stays out.
find_path(SDL12_INCLUDE_DIR SDL.h PATHS /usr/include/SDL NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SDL12_INCLUDE_DIR)
  message(FATAL_ERROR "The SDL 1.2 headers (libsdl1.2-compat-dev) are needed for the web build")
endif()
target_include_directories(tessaroon_core SYSTEM PUBLIC ${SDL12_INCLUDE_DIR})
target_compile_options(tessaroon_core PUBLIC -O2 -msimd128 -sUSE_SDL=0)
target_link_options(tessaroon_core PUBLIC -sUSE_SDL=0)

set(WEB_JS_LIBRARIES
    ${PROJECT_SOURCE_DIR}/src/platform/web/browser.js
    ${PROJECT_SOURCE_DIR}/src/sound/web/audio.js)
set(WEB_LINK_FLAGS -O2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576)
foreach(lib ${WEB_JS_LIBRARIES})
  list(APPEND WEB_LINK_FLAGS "--js-library=${lib}")
endforeach()

# What the tests, the benchmarks and the tools drive the game with; the
# game's own page runs none of it.
file(GLOB TESSAROON_HEADLESS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/headless/*.cpp)
add_library(tessaroon_headless STATIC ${TESSAROON_HEADLESS_SOURCES})
target_include_directories(tessaroon_headless PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tessaroon_headless PUBLIC tessaroon_core)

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
      -sENVIRONMENT=web -lidbfs.js -sLZ4=1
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
  set(page_files index.html manifest.webmanifest icon.svg replays.js)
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
