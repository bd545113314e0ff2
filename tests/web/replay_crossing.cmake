# Replays cross between the desktop and the web edition: a game recorded by
# the web edition verifies in the desktop game, and one recorded on the
# desktop verifies in the web edition, digest for digest.
#   cmake -DGAME=... -DDESKTOP=... -DNODE=... -DWEB=... -DOUT=... -P replay_crossing.cmake
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${NODE} ${WEB} record ${OUT}/web.rpl --difficulty 2 --frames 900
                        --note "the pilot on HARD, recorded by the web edition"
                RESULT_VARIABLE r1 OUTPUT_VARIABLE o1 ERROR_VARIABLE e1)
execute_process(COMMAND ${GAME} --verify ${OUT}/web.rpl
                RESULT_VARIABLE r2 OUTPUT_VARIABLE o2 ERROR_VARIABLE e2)
execute_process(COMMAND ${DESKTOP} record ${OUT}/desktop.rpl --difficulty 3 --frames 900
                        --note "the pilot on ENDRESS, recorded on the desktop"
                RESULT_VARIABLE r3 OUTPUT_VARIABLE o3 ERROR_VARIABLE e3)
execute_process(COMMAND ${NODE} ${WEB} verify ${OUT}/desktop.rpl
                RESULT_VARIABLE r4 OUTPUT_VARIABLE o4 ERROR_VARIABLE e4)
if(NOT r1 EQUAL 0 OR NOT r3 EQUAL 0)
  message(FATAL_ERROR "a recording failed: web ${r1} ${o1}${e1}, desktop ${r3} ${o3}${e3}")
endif()
if(NOT r2 EQUAL 0)
  message(FATAL_ERROR "the desktop game does not verify the web edition's replay: ${o2}${e2}")
endif()
if(NOT r4 EQUAL 0)
  message(FATAL_ERROR "the web edition does not verify the desktop's replay: ${o4}${e4}")
endif()
message(STATUS "both ways: ${o2}${o4}")
