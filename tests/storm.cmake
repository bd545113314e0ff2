# A flood of key events at a game short of processor time, then SIGTERM. Its
# key sender needs X's test extension (scripts/packages-test.txt), which a
# package build has no use for.
pkg_check_modules(XTST QUIET IMPORTED_TARGET x11 xtst)
if(XTST_FOUND)
  add_executable(storm_keys ${CMAKE_CURRENT_SOURCE_DIR}/storm_keys.cpp)
  target_link_libraries(storm_keys PRIVATE PkgConfig::XTST)
  add_test(NAME badinput_input_storm
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/input_storm.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(badinput_input_storm PROPERTIES LABELS badinput TIMEOUT 120 RESOURCE_LOCK x_server)
endif()
