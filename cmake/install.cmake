# Installing the game like any desktop game: the binary out of the way under
# libexec, a launcher in bin that runs it from the player's own directory, the
# generated pictures and sounds, the menu entry, the icon and the manual page.
# Everything belongs to the component "tessaroon", so a test can install into a
# scratch prefix with --component without touching install_manifest.txt.
set(TESSAROON_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tessaroon)
set(TESSAROON_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tessaroon)

install(TARGETS tessaroon RUNTIME DESTINATION ${TESSAROON_GAME_DIR} COMPONENT tessaroon)

# The launcher knows the binary and the data only relative to its own place,
# so the installed tree still works when the prefix is moved.
file(RELATIVE_PATH TESSAROON_BIN_TO_GAME ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/tessaroon/tessaroon)
file(RELATIVE_PATH TESSAROON_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tessaroon)
configure_file(${PROJECT_SOURCE_DIR}/scripts/tessaroon-launcher.sh.in
               ${PROJECT_BINARY_DIR}/launcher/tessaroon @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/launcher/tessaroon
        DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tessaroon)

# Only what the game reads: pictures and sounds, not the generators' by-products.
install(DIRECTORY ${TESSAROON_RUN_DIR}/image ${TESSAROON_RUN_DIR}/sound
        DESTINATION ${TESSAROON_DATA_DIR} COMPONENT tessaroon
        FILES_MATCHING PATTERN "*.bmp" PATTERN "*.ogg" PATTERN "*.wav")

install(FILES ${PROJECT_SOURCE_DIR}/data/tessaroon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT tessaroon)
# The icons go in only when the generator made them; checked at install time
# so that no empty icon directory is left behind otherwise.
foreach(size 16 32 48 64 128 256)
  set(icon ${TESSAROON_RUN_DIR}/icon/${size}x${size}/tessaroon.png)
  install(CODE "
    if(EXISTS \"${icon}\")
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps\"
           TYPE FILE FILES \"${icon}\")
    endif()" COMPONENT tessaroon)
endforeach()
# The software centre's entry. Its web address (and the screenshot's there)
# is the project's to give.
set(TESSAROON_HOMEPAGE "https://tessaroon.example.org/" CACHE STRING "The game's home page")
configure_file(${PROJECT_SOURCE_DIR}/data/tessaroon.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/org.tessaroon.tessaroon.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/org.tessaroon.tessaroon.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT tessaroon)
install(FILES ${PROJECT_SOURCE_DIR}/docs/tessaroon.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT tessaroon)

# Last: the list of every file this install wrote, relative to the prefix, so
# that "make uninstall" removes exactly these under whatever PREFIX and
# DESTDIR it is given.
set(TESSAROON_FILE_LIST ${TESSAROON_DATA_DIR}/installed-files)
install(CODE "
  set(root \"\${CMAKE_INSTALL_PREFIX}/\")
  string(LENGTH \"\${root}\" n)
  set(list \"${TESSAROON_FILE_LIST}\\n\")
  foreach(f \${CMAKE_INSTALL_MANIFEST_FILES})
    string(FIND \"\${f}\" \"\${root}\" at)
    if(at EQUAL 0)
      string(SUBSTRING \"\${f}\" \${n} -1 rel)
      string(APPEND list \"\${rel}\\n\")
    endif()
  endforeach()
  file(WRITE \"\$ENV{DESTDIR}\${root}${TESSAROON_FILE_LIST}\" \"\${list}\")" COMPONENT tessaroon)
