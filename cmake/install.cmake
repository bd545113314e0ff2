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
# The icon goes in only when the generator made one; checked at install time so
# that no empty icon directory is left behind otherwise.
set(TESSAROON_ICON ${TESSAROON_RUN_DIR}/icon/tessaroon.png)
install(CODE "
  if(EXISTS \"${TESSAROON_ICON}\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps\"
         TYPE FILE FILES \"${TESSAROON_ICON}\")
  endif()" COMPONENT tessaroon)
install(FILES ${PROJECT_SOURCE_DIR}/docs/tessaroon.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT tessaroon)
