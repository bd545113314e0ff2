# The installed game: layout and launcher with a stand-in binary (no display
# needed), then the real game started through the launcher under Xvfb.
# Both install into scratch prefixes from the build tree given as argument.
set(INSTALL_TEST_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/scripts)
foreach(part launcher game uninstall)
  add_test(NAME install_${part}
    COMMAND sh ${INSTALL_TEST_SCRIPTS}/install_${part}.sh ${PROJECT_BINARY_DIR}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(install_${part} PROPERTIES
    LABELS install TIMEOUT 120 SKIP_RETURN_CODE 77)
endforeach()
# Under a real X display the system libraries (D-Bus, dlopened drivers) keep
# memory until exit; the headless tests check the game's own leaks.
# The tests outside the serial ones that start an X server of their own take
# turns, so that one killing its server never meets another starting up.
set_tests_properties(install_game PROPERTIES RESOURCE_LOCK x_server)
if(TESSAROON_SANITIZE)
  set_tests_properties(install_game PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
