# The player's keys (Enter, Space, keypad Enter) in a real window.
add_test(NAME e2e_player_keys
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/e2e_player_keys.sh ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_player_keys PROPERTIES LABELS e2e TIMEOUT 180 RESOURCE_LOCK x_server)
