# The asset generator: our own pictures and sounds, made from code at build time.
# gen_images writes image/ (and the icon and contact sheet), gen_sounds writes sound/.
# They link what they use (the picture writer, the drawing helpers, the
# sprite table and the font sheet's layout), not the game: an edit of the
# game relinks neither of them.
file(GLOB TOOLS_COMMON_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/common/*.cpp)
add_library(tessaroon_tools_common STATIC ${TOOLS_COMMON_SOURCES})
target_include_directories(tessaroon_tools_common PUBLIC ${PROJECT_SOURCE_DIR}/tools)
find_package(ZLIB REQUIRED)
target_link_libraries(tessaroon_tools_common PUBLIC tessaroon_sheets ZLIB::ZLIB)

file(GLOB GEN_IMAGES_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_images/*.cpp)
add_executable(gen_images ${GEN_IMAGES_SOURCES})
find_package(Threads REQUIRED)
target_link_libraries(gen_images PRIVATE tessaroon_tools_common Threads::Threads)

# Only the sound generator writes Ogg Vorbis.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
file(GLOB GEN_SOUNDS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_sounds/*.cpp)
add_executable(gen_sounds ${GEN_SOUNDS_SOURCES})
target_link_libraries(gen_sounds PRIVATE tessaroon_tools_common PkgConfig::VORBIS)

# A stamp file says when a generator last wrote its files: they are made
# again only when the generator itself was rebuilt.
foreach(kind image sound)
  if(kind STREQUAL image)
    set(gen gen_images)
    set(what "Pictures")
  else()
    set(gen gen_sounds)
    set(what "Sounds and music")
  endif()
  add_custom_command(
    OUTPUT ${TESSAROON_RUN_DIR}/${kind}.stamp
    COMMAND ${gen} ${TESSAROON_RUN_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${TESSAROON_RUN_DIR}/${kind}.stamp
    DEPENDS ${gen}
    COMMENT "${what}")
endforeach()
add_custom_target(assets ALL DEPENDS ${TESSAROON_RUN_DIR}/image.stamp ${TESSAROON_RUN_DIR}/sound.stamp)
