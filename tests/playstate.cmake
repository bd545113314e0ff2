# The play-state check reads the symbols of the game library's objects.
if(TARGET test_act_playstate)
  target_compile_definitions(test_act_playstate PRIVATE
    TESSAROON_CORE_LIB="$<TARGET_FILE:tessaroon_core>" TESSAROON_NM="${CMAKE_NM}")
  add_dependencies(test_act_playstate tessaroon_core)
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE AND CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_definitions(test_act_playstate PRIVATE TESSAROON_CORE_LTO=1)
  endif()
endif()
