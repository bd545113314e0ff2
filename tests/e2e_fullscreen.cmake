# Full screen in real (virtual) X screens: bare and under a window manager,
# at sizes with and without black margins, at every colour depth.
foreach(run "bare_1600;1600x900;none" "bare_1920_16bit;1920x1080;none;-d"
            "openbox_1600_8bit;1600x900;openbox;-c" "openbox_1920_doubled;1920x1080;openbox;-r")
  list(GET run 0 name)
  list(SUBLIST run 1 -1 args)
  add_test(NAME e2e_fullscreen_${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_fullscreen.sh ${CMAKE_BINARY_DIR} ${args})
  set_tests_properties(e2e_fullscreen_${name} PROPERTIES
    LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
endforeach()
# An X server that shares no memory with its clients (as over a network):
# the frames go through SDL instead, the same picture (checked paused, see
# the script).
add_test(NAME e2e_fullscreen_bare_1920_no_shared_memory
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_fullscreen.sh ${CMAKE_BINARY_DIR} 1920x1080 none)
set_tests_properties(e2e_fullscreen_bare_1920_no_shared_memory PROPERTIES
  ENVIRONMENT "E2E_XVFB_ARGS=-extension MIT-SHM;E2E_STILL=1"
  LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
