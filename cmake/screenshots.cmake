# tessaroon-shots: pictures of the game's scenes, made by the real scene loop
# driven headless (make screenshots, make docs-shots). It writes its PNGs with
# the asset generator's picture writer.
add_executable(tessaroon-shots ${PROJECT_SOURCE_DIR}/tools/screenshots/main.cpp)
target_link_libraries(tessaroon-shots PRIVATE tessaroon_headless tessaroon_tools_common)
target_compile_definitions(tessaroon-shots PRIVATE SHOTS_ASSET_DIR="${TESSAROON_RUN_DIR}")
add_dependencies(tessaroon-shots assets)
