# The kill test: the real game killed again and again on one save folder.
# The suite kills it 20 times; `make soak` a thousand (TESSAROON_KILLS).
add_test(NAME soak_kill
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/kill_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(soak_kill PROPERTIES LABELS soak TIMEOUT 3600)
