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
