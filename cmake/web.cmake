# The web edition: the game's own sources compiled to WebAssembly by
# Emscripten, over the browser layer in src/platform/web and src/sound/web
# (screen and pictures in plain memory, keys, gamepad, timer, audio). The
# pictures and sounds come from a desktop build's run directory, made there
# by the asset generator.
#
#   emcmake cmake -S . -B build-web -DTESSAROON_ASSETS=<desktop build>/run
#   cmake --build build-web        -> build-web/web/ (index.html, .js, .wasm, .data)
set(TESSAROON_ASSETS "${PROJECT_SOURCE_DIR}/build/run" CACHE PATH
    "run directory of a desktop build that holds image/ and sound/")

file(GLOB_RECURSE TESSAROON_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
list(REMOVE_ITEM TESSAROON_SOURCES ${PROJECT_SOURCE_DIR}/src/frame/main.cpp)
add_library(tessaroon_core STATIC ${TESSAROON_SOURCES})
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

# The page: index.html beside the game's script, wasm and packed data.
set(WEB_OUT ${CMAKE_BINARY_DIR}/web)
file(MAKE_DIRECTORY ${WEB_OUT})
add_executable(tessaroon ${PROJECT_SOURCE_DIR}/src/frame/main.cpp)
target_link_libraries(tessaroon PRIVATE tessaroon_core)
target_link_options(tessaroon PRIVATE ${WEB_LINK_FLAGS}
    -sENVIRONMENT=web -lidbfs.js
    "--pre-js=${PROJECT_SOURCE_DIR}/src/platform/web/storage.js"
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_WebSaveNow,_WebFrameStats,_WebGameState,_WebPlayReplay,_WebReplayStatus"
    "--preload-file=${TESSAROON_ASSETS}/image@/image"
    "--preload-file=${TESSAROON_ASSETS}/sound@/sound")
set(WEB_PAGE_DEPENDS ${WEB_JS_LIBRARIES} ${PROJECT_SOURCE_DIR}/src/platform/web/storage.js)
foreach(stamp image.stamp sound.stamp)
  if(EXISTS ${TESSAROON_ASSETS}/${stamp})
    list(APPEND WEB_PAGE_DEPENDS ${TESSAROON_ASSETS}/${stamp})
  endif()
endforeach()
set_target_properties(tessaroon PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT} SUFFIX ".js" LINK_DEPENDS "${WEB_PAGE_DEPENDS}")
add_custom_command(TARGET tessaroon POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${WEB_OUT}/tessaroon.js -P ${PROJECT_SOURCE_DIR}/cmake/web_check.cmake)
add_custom_command(OUTPUT ${WEB_OUT}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/src/platform/web/index.html ${WEB_OUT}/index.html
    DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/index.html)
add_custom_target(web_page ALL DEPENDS ${WEB_OUT}/index.html)

# The replay checker for node: the golden replays verified inside the web
# build, reading the real files of the directory it runs in.
file(GLOB TESSAROON_HEADLESS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/headless/*.cpp)
add_library(tessaroon_headless STATIC ${TESSAROON_HEADLESS_SOURCES})
target_include_directories(tessaroon_headless PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tessaroon_headless PUBLIC tessaroon_core)
add_executable(tessaroon-replay ${PROJECT_SOURCE_DIR}/tools/replay/main.cpp)
target_link_libraries(tessaroon-replay PRIVATE tessaroon_headless)
target_link_options(tessaroon-replay PRIVATE ${WEB_LINK_FLAGS}
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
set_target_properties(tessaroon-replay PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${WEB_JS_LIBRARIES}")
add_custom_command(TARGET tessaroon-replay POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${CMAKE_BINARY_DIR}/tessaroon-replay.js -P ${PROJECT_SOURCE_DIR}/cmake/web_check.cmake)
