# tessaroon-replay: record, check and watch recorded games.
add_executable(tessaroon-replay ${PROJECT_SOURCE_DIR}/tools/replay/main.cpp)
target_link_libraries(tessaroon-replay PRIVATE tessaroon_headless)
