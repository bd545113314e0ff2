# Fuzz targets. With -DTESSAROON_FUZZ=ON (clang) they are libFuzzer binaries
# (`make fuzz`); in the ordinary build each target is linked with a small
# driver that replays the seed corpus, as the ctest family `fuzz`.
set(FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
set(FUZZ_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
add_library(tessaroon_fuzz_common STATIC ${FUZZ_DIR}/fuzz_common.cpp)
target_include_directories(tessaroon_fuzz_common PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessaroon_fuzz_common PUBLIC tessaroon_core)

add_executable(fuzz_seeds ${FUZZ_DIR}/fuzz_seeds.cpp)
target_link_libraries(fuzz_seeds PRIVATE PkgConfig::SDL)
add_custom_command(OUTPUT ${FUZZ_CORPUS}/seeds.stamp
  COMMAND fuzz_seeds ${FUZZ_CORPUS}
  COMMAND ${CMAKE_COMMAND} -E touch ${FUZZ_CORPUS}/seeds.stamp
  DEPENDS fuzz_seeds COMMENT "Writing the fuzz seed corpus")
add_custom_target(fuzz_corpus ALL DEPENDS ${FUZZ_CORPUS}/seeds.stamp)

foreach(kind debugtxt config bmp)
  if(TESSAROON_FUZZ)
    add_executable(fuzz_${kind} ${FUZZ_DIR}/fuzz_${kind}.cpp)
    target_link_options(fuzz_${kind} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${kind} PRIVATE tessaroon_fuzz_common)
  else()
    add_executable(fuzz_${kind}_replay ${FUZZ_DIR}/fuzz_${kind}.cpp ${FUZZ_DIR}/fuzz_replay_main.cpp)
    target_link_libraries(fuzz_${kind}_replay PRIVATE tessaroon_fuzz_common)
    add_dependencies(fuzz_${kind}_replay fuzz_corpus)
    add_test(NAME fuzz_corpus_${kind}
      COMMAND fuzz_${kind}_replay ${FUZZ_CORPUS}/${kind} ${FUZZ_DIR}/corpus/${kind})
    set_tests_properties(fuzz_corpus_${kind} PROPERTIES LABELS fuzz
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
  endif()
endforeach()
