# The web edition (label web), built with Emscripten beside this build in
# <build>-web: the golden replays verified inside it under node, and the
# real page driven in headless Chromium. Skipped, with a note, where
# Emscripten or node is missing, and in the sanitizer build (the same web
# build would only run twice).
find_program(EMCMAKE_PROGRAM emcmake)
find_program(NODE_PROGRAM node)
if(TESSAROON_SANITIZE OR NOT EMCMAKE_PROGRAM OR NOT NODE_PROGRAM)
  if(NOT TESSAROON_SANITIZE)
    message(STATUS "web tests skipped: emscripten or node not found")
  endif()
  return()
endif()
# The bundled server's answers (tags, compression, 304), under node alone.
add_test(NAME web_serve COMMAND ${NODE_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/web/serve_test.js)
set_tests_properties(web_serve PROPERTIES LABELS web TIMEOUT 60)

set(WEB_BUILD_DIR ${CMAKE_BINARY_DIR}-web)
add_test(NAME web_build
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DWEB_BUILD=${WEB_BUILD_DIR}
                 -DASSETS=${TESSAROON_RUN_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/web/build.cmake)
set_tests_properties(web_build PROPERTIES FIXTURES_SETUP web_edition LABELS web TIMEOUT 900)

# Every golden replay gives the desktop's digests inside the web build.
file(GLOB WEB_REPLAYS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/replays/*.rpl)
foreach(rpl ${WEB_REPLAYS})
  get_filename_component(name ${rpl} NAME_WE)
  add_test(NAME web_replay_${name}
           COMMAND ${NODE_PROGRAM} ${WEB_BUILD_DIR}/tessaroon-replay.js verify ${rpl}
           WORKING_DIRECTORY ${TESSAROON_RUN_DIR})
  set_tests_properties(web_replay_${name} PROPERTIES FIXTURES_REQUIRED web_edition LABELS web
                       TIMEOUT 300)
endforeach()

# And draws it pixel for pixel as the desktop build does.
add_test(NAME web_pictures_hard
         COMMAND ${CMAKE_COMMAND} -DDESKTOP=$<TARGET_FILE:tessaroon-replay> -DNODE=${NODE_PROGRAM}
                 -DWEB=${WEB_BUILD_DIR}/tessaroon-replay.js -DREPLAY=${CMAKE_CURRENT_SOURCE_DIR}/replays/hard.rpl
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/web/same_pictures.cmake
         WORKING_DIRECTORY ${TESSAROON_RUN_DIR})
set_tests_properties(web_pictures_hard PROPERTIES FIXTURES_REQUIRED web_edition LABELS web TIMEOUT 300)

# Replays cross: the web edition's recording verifies in the desktop game,
# the desktop's in the web edition.
add_test(NAME web_replay_crossing
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessaroon> -DDESKTOP=$<TARGET_FILE:tessaroon-replay>
                 -DNODE=${NODE_PROGRAM} -DWEB=${WEB_BUILD_DIR}/tessaroon-replay.js
                 -DOUT=${CMAKE_BINARY_DIR}/web-replays -P ${CMAKE_CURRENT_SOURCE_DIR}/web/replay_crossing.cmake
         WORKING_DIRECTORY ${TESSAROON_RUN_DIR})
set_tests_properties(web_replay_crossing PROPERTIES FIXTURES_REQUIRED web_edition LABELS web TIMEOUT 300)

# The real page in headless Chromium (DevTools protocol) and in headless
# Firefox ESR (WebDriver BiDi), driven with real key events; the
# screenshots go to web-shots/ in this build. A browser that is missing is
# skipped with a note.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-shots)
if(NOT EXISTS /usr/share/nodejs/ws)
  message(STATUS "web page tests skipped: node-ws not found")
  return()
endif()
find_program(CHROMIUM_PROGRAM chromium)
find_program(FIREFOX_PROGRAM firefox-esr)
foreach(browser chromium firefox)
  if(browser STREQUAL "chromium")
    set(program ${CHROMIUM_PROGRAM})
    set(variable CHROMIUM)
  else()
    set(program ${FIREFOX_PROGRAM})
    set(variable FIREFOX)
  endif()
  if(NOT program)
    message(STATUS "web page test in ${browser} skipped: ${browser} not found")
    continue()
  endif()
  add_test(NAME web_page_${browser}
           COMMAND ${NODE_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.js ${WEB_BUILD_DIR}/web
                   ${CMAKE_BINARY_DIR}/web-shots ${browser})
  set_tests_properties(web_page_${browser} PROPERTIES FIXTURES_REQUIRED web_edition LABELS web TIMEOUT 600
                       PROCESSORS 2 ENVIRONMENT "${variable}=${program}")
endforeach()

# Replays in the page (Chromium): the page keeps a game that the desktop
# verifies, watches it again, and watches a desktop replay.
if(CHROMIUM_PROGRAM)
  add_test(NAME web_page_replays
           COMMAND ${NODE_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/web/replay_page_test.js ${WEB_BUILD_DIR}/web
                   ${CMAKE_BINARY_DIR}/web-shots $<TARGET_FILE:tessaroon>
                   ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/replay/short.rpl
           WORKING_DIRECTORY ${TESSAROON_RUN_DIR})
  set_tests_properties(web_page_replays PROPERTIES FIXTURES_REQUIRED web_edition LABELS web TIMEOUT 300
                       PROCESSORS 2 ENVIRONMENT "CHROMIUM=${CHROMIUM_PROGRAM}")
endif()
