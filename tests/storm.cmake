# The keyboard the game reads itself on X, in a real window, and a flood of
# key events at a game short of processor time, then SIGTERM. Both send
# their keys through X's test extension (scripts/packages-test.txt), which a
# package build has no use for.
pkg_check_modules(XTST QUIET IMPORTED_TARGET x11 xtst)
if(XTST_FOUND)
  add_executable(xkeys_probe ${CMAKE_CURRENT_SOURCE_DIR}/xkeys_probe.cpp)
  target_link_libraries(xkeys_probe PRIVATE tessaroon_core PkgConfig::XTST)
  add_test(NAME e2e_own_keys
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_own_keys.sh $<TARGET_FILE:xkeys_probe>)
  set_tests_properties(e2e_own_keys PROPERTIES
    LABELS e2e TIMEOUT 120 RESOURCE_LOCK x_server SKIP_RETURN_CODE 77)

  add_executable(storm_keys ${CMAKE_CURRENT_SOURCE_DIR}/storm_keys.cpp)
  target_link_libraries(storm_keys PRIVATE PkgConfig::XTST)
  add_test(NAME badinput_input_storm
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/input_storm.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(badinput_input_storm PROPERTIES LABELS badinput TIMEOUT 120 RESOURCE_LOCK x_server)
endif()
