# The real-window end-to-end runs (Xvfb and xdotool), windowed and doubled.
foreach(variant plain doubled)
  if(variant STREQUAL doubled)
    set(opts -r)
  else()
    set(opts "")
  endif()
  add_test(NAME e2e_${variant}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_play.sh ${PROJECT_BINARY_DIR} ${opts})
  set_tests_properties(e2e_${variant} PROPERTIES LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE)
endforeach()
# No display, the volume overlay, focus loss and minimising in a real window.
add_test(NAME e2e_desktop
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_desktop.sh ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_desktop PROPERTIES LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE)
# Watching a recorded game in a real window.
add_test(NAME e2e_replay
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_replay.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/replay/short.rpl)
set_tests_properties(e2e_replay PROPERTIES LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE)
