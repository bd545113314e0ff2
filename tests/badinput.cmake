# The real game binary ended by signals under damaged surroundings.
add_test(NAME badinput_signals
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/badinput_signals.sh ${PROJECT_BINARY_DIR})
set_tests_properties(badinput_signals PROPERTIES LABELS badinput TIMEOUT 120)
