# The window as the player handles it, on real (virtual) X screens: the
# full-screen keys, resizing and the kept choice, bare and under a window
# manager; and a minimised window presenting nothing.
foreach(wm none openbox)
  add_test(NAME e2e_window_${wm}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_window.sh ${CMAKE_BINARY_DIR} ${wm})
  set_tests_properties(e2e_window_${wm} PROPERTIES
    LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
endforeach()
add_executable(window_probe ${CMAKE_CURRENT_SOURCE_DIR}/window_probe.cpp)
target_link_libraries(window_probe PRIVATE tessaroon_headless)
if(TARGET assets)
  add_dependencies(window_probe assets)
endif()
add_test(NAME e2e_window_minimised
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_minimised.sh $<TARGET_FILE:window_probe>
    ${CMAKE_BINARY_DIR}/run ${CMAKE_CURRENT_SOURCE_DIR}/replays/clear.rpl)
set_tests_properties(e2e_window_minimised PROPERTIES
  LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
