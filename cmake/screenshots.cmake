# tessaroon-shots: pictures of the game's scenes, made by the real scene loop
# driven headless (make screenshots, make docs-shots).
add_executable(tessaroon-shots ${CMAKE_SOURCE_DIR}/tools/screenshots/main.cpp)
target_link_libraries(tessaroon-shots PRIVATE tessaroon_core tessaroon_tools_common)
target_compile_definitions(tessaroon-shots PRIVATE SHOTS_ASSET_DIR="${TESSAROON_RUN_DIR}")
if(TARGET assets)
  add_dependencies(tessaroon-shots assets)
endif()
