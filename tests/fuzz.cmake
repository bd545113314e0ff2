# Fuzz targets. With -DTESSAROON_FUZZ=ON (clang) they are libFuzzer binaries
# (`make fuzz`, `make fuzz-long`); in the ordinary build each target is linked
# with a small driver that replays the seed corpus, as the ctest family `fuzz`.
# The fast targets read their input from memory; the whole-game targets
# (config_game, bmp_draw) draw frames from the real sprite sheets.
set(FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
set(FUZZ_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
add_library(tessaroon_fuzz_common STATIC ${FUZZ_DIR}/fuzz_common.cpp)
target_include_directories(tessaroon_fuzz_common PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessaroon_fuzz_common PUBLIC tessaroon_core)
target_compile_definitions(tessaroon_fuzz_common PRIVATE TESSAROON_RUN_DIR="${TESSAROON_RUN_DIR}")

add_executable(fuzz_seeds ${FUZZ_DIR}/fuzz_seeds.cpp ${PROJECT_SOURCE_DIR}/tools/gen_sounds/ogg_out.cpp)
target_include_directories(fuzz_seeds PRIVATE ${PROJECT_SOURCE_DIR}/tools)
target_link_libraries(fuzz_seeds PRIVATE PkgConfig::SDL PkgConfig::VORBIS)
add_custom_command(OUTPUT ${FUZZ_CORPUS}/seeds.stamp
  COMMAND fuzz_seeds ${FUZZ_CORPUS}
  COMMAND ${CMAKE_COMMAND} -E touch ${FUZZ_CORPUS}/seeds.stamp
  DEPENDS fuzz_seeds COMMENT "Writing the fuzz seed corpus")
add_custom_target(fuzz_corpus ALL DEPENDS ${FUZZ_CORPUS}/seeds.stamp)

# target:corpus it reads
set(FUZZ_TARGETS debugtxt:debugtxt config:config config_game:config bmp:bmp bmp_draw:bmp
  wav:wav ogg:ogg replay:replay)
foreach(pair ${FUZZ_TARGETS})
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 kind)
  list(GET parts 1 corpus)
  if(TESSAROON_FUZZ)
    add_executable(fuzz_${kind} ${FUZZ_DIR}/fuzz_${kind}.cpp)
    target_link_options(fuzz_${kind} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${kind} PRIVATE tessaroon_fuzz_common)
  else()
    add_executable(fuzz_${kind}_replay ${FUZZ_DIR}/fuzz_${kind}.cpp ${FUZZ_DIR}/fuzz_replay_main.cpp)
    target_link_libraries(fuzz_${kind}_replay PRIVATE tessaroon_fuzz_common)
    add_dependencies(fuzz_${kind}_replay fuzz_corpus)
    if(TARGET assets)
      add_dependencies(fuzz_${kind}_replay assets)
    endif()
    # The recorded games of the suite are the replay reader's seeds too.
    set(seeds ${FUZZ_CORPUS}/${corpus})
    if(kind STREQUAL "replay")
      set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/replays)
    endif()
    add_test(NAME fuzz_corpus_${kind}
      COMMAND fuzz_${kind}_replay ${seeds} ${FUZZ_DIR}/corpus/${corpus})
    set_tests_properties(fuzz_corpus_${kind} PROPERTIES LABELS fuzz
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
  endif()
endforeach()
