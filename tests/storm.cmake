# A flood of key events at a game short of processor time, then SIGTERM.
add_test(NAME badinput_input_storm
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/input_storm.sh ${CMAKE_BINARY_DIR})
set_tests_properties(badinput_input_storm PROPERTIES LABELS badinput TIMEOUT 120 RESOURCE_LOCK x_server)
