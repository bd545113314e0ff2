# tessaroon-shots: pictures of the game's scenes, made by the real scene loop
# driven headless (make screenshots, make docs-shots). It writes its PNGs with
# the asset generator's picture writer.
add_executable(tessaroon-shots ${PROJECT_SOURCE_DIR}/tools/screenshots/main.cpp)
target_link_libraries(tessaroon-shots PRIVATE tessaroon_headless tessaroon_tools_common)
target_compile_definitions(tessaroon-shots PRIVATE SHOTS_ASSET_DIR="${TESSAROON_RUN_DIR}")
add_dependencies(tessaroon-shots assets)

# The smoke test runs the tool, so it needs the tool built and zlib to read
# the picture back; the test targets exist only once tests/ has been read.
function(tessaroon_shots_test_deps)
  if(TARGET test_shots_smoke)
    add_dependencies(test_shots_smoke tessaroon-shots)
    target_link_libraries(test_shots_smoke PRIVATE ZLIB::ZLIB)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tessaroon_shots_test_deps)
