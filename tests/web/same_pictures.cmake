# The web edition draws what the desktop draws: both builds' replay tools
# print the hashes of every picture of a recorded game, and they must agree.
#   cmake -DDESKTOP=... -DNODE=... -DWEB=... -DREPLAY=... -P same_pictures.cmake
execute_process(COMMAND ${DESKTOP} pictures ${REPLAY} OUTPUT_VARIABLE desktop RESULT_VARIABLE rd)
execute_process(COMMAND ${NODE} ${WEB} pictures ${REPLAY} OUTPUT_VARIABLE web RESULT_VARIABLE rw)
if(rd OR rw OR desktop STREQUAL "")
  message(FATAL_ERROR "a replay tool failed (desktop ${rd}, web ${rw})")
endif()
if(NOT desktop STREQUAL web)
  message(FATAL_ERROR "the pictures differ\ndesktop:\n${desktop}\nweb:\n${web}")
endif()
message(STATUS "the same pictures:\n${desktop}")
