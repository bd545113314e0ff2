# The real game binary ended by signals under damaged surroundings.
add_test(NAME badinput_signals
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/badinput_signals.sh ${PROJECT_BINARY_DIR})
set_tests_properties(badinput_signals PROPERTIES LABELS badinput TIMEOUT 120)

# The real game with one of its files replaced by a FIFO, a device, a
# directory, a huge sparse file or a tiny file claiming a huge picture or sound.
add_test(NAME badinput_hostile_files
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/hostile_files.sh ${CMAKE_BINARY_DIR})
set_tests_properties(badinput_hostile_files PROPERTIES LABELS badinput TIMEOUT 120)
