# The real game binary ended by signals under damaged surroundings.
add_test(NAME badinput_signals
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/badinput_signals.sh ${PROJECT_BINARY_DIR})
set_tests_properties(badinput_signals PROPERTIES LABELS badinput TIMEOUT 120)

# The real game with one of its files replaced by a FIFO, a device, a
# directory, a huge sparse file or a tiny file claiming a huge picture or sound.
add_test(NAME badinput_hostile_files
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/hostile_files.sh ${CMAKE_BINARY_DIR})
set_tests_properties(badinput_hostile_files PROPERTIES LABELS badinput TIMEOUT 120)

# Saves that cannot be written: full, out of inodes, read-only (a tiny tmpfs,
# as root), and the settings path blocked in the ways a folder can block it.
add_test(NAME badinput_save_failures
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/save_failures.sh ${CMAKE_BINARY_DIR})
set_tests_properties(badinput_save_failures PROPERTIES LABELS badinput TIMEOUT 120)

# Every way out saves: SIGHUP, SIGQUIT, a signal during start-up, the X
# server going away; a second game in one folder; stale temporary files.
add_test(NAME badinput_ways_out
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/ways_out.sh ${CMAKE_BINARY_DIR})
set_tests_properties(badinput_ways_out PROPERTIES LABELS badinput TIMEOUT 300 RESOURCE_LOCK x_server)

# The real game under strace with a FIFO, a device, a directory or a link to
# a FIFO in the place of each file it reads: none of them is ever opened.
add_test(NAME badinput_no_irregular_opens
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/no_irregular_opens.sh ${CMAKE_BINARY_DIR})
set_tests_properties(badinput_no_irregular_opens PROPERTIES LABELS badinput TIMEOUT 120)
