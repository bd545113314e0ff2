# The key setup in a real window: leaving at once, rebinding by real key
# presses, and the next game played with the chosen keys.
add_test(NAME e2e_keys
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_keys.sh ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_keys PROPERTIES LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE)
