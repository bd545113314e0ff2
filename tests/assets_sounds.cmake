# The sound checks decode the generated music with libvorbisfile and rerun the
# generator itself, so they need both.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
if(TARGET test_assets_sounds)
  target_link_libraries(test_assets_sounds PRIVATE PkgConfig::VORBISFILE)
  add_dependencies(test_assets_sounds gen_sounds)
endif()
