# Installing the game like any desktop game: the binary out of the way under
# libexec, a launcher in bin that runs it from the player's own directory, the
# generated pictures and sounds, the menu entry, the icon and the manual page.
# Everything belongs to the component "tessaroon", so a test can install into a
# scratch prefix with --component without touching install_manifest.txt.
# A distribution may put the game and its data elsewhere (Debian's games go to
# games/, lib/games/tessaroon and share/games/tessaroon); the launcher follows.
set(TESSAROON_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/tessaroon CACHE STRING
    "Where the game binary goes, relative to the prefix")
set(TESSAROON_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tessaroon CACHE STRING
    "Where the pictures and sounds go, relative to the prefix")
set(TESSAROON_GAME_DIR ${TESSAROON_INSTALL_GAMEDIR})
set(TESSAROON_DATA_DIR ${TESSAROON_INSTALL_DATADIR})

# First: which of the directories written below are new (see install_list.cmake).
set(TESSAROON_FILE_LIST ${TESSAROON_DATA_DIR}/installed-files)
set(dirs ${CMAKE_INSTALL_BINDIR} ${TESSAROON_GAME_DIR} ${TESSAROON_DATA_DIR}
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 32 48 64 128 256)
  list(APPEND dirs ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "
  set(tessaroon_step before)
  set(tessaroon_list \"${TESSAROON_FILE_LIST}\")
  set(tessaroon_dirs \"${dirs}\")
  set(tessaroon_run \"${TESSAROON_RUN_DIR}\")
  set(tessaroon_data \"${TESSAROON_DATA_DIR}\")" COMPONENT tessaroon)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_list.cmake COMPONENT tessaroon)

install(TARGETS tessaroon RUNTIME DESTINATION ${TESSAROON_GAME_DIR} COMPONENT tessaroon)

# The launcher knows the binary and the data only relative to its own place,
# so the installed tree still works when the prefix is moved.
file(RELATIVE_PATH TESSAROON_BIN_TO_GAME ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TESSAROON_GAME_DIR}/tessaroon)
file(RELATIVE_PATH TESSAROON_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TESSAROON_DATA_DIR})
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
# The software centre's entry. The home page and the screenshots there are
# named only when the game has a home page to give.
set(TESSAROON_HOMEPAGE "" CACHE STRING "The game's home page (https://.../), if it has one")
# Build trees configured earlier hold a stand-in address there: not a home page.
if(TESSAROON_HOMEPAGE MATCHES "^https://tessaroon\\.example\\.org/?$")
  set_property(CACHE TESSAROON_HOMEPAGE PROPERTY VALUE "")
endif()
set(TESSAROON_METAINFO_WEB "")
if(TESSAROON_HOMEPAGE)
  set(page "${TESSAROON_HOMEPAGE}")
  if(NOT page MATCHES "/$")
    string(APPEND page "/")
  endif()
  string(CONCAT TESSAROON_METAINFO_WEB
    "  <url type=\"homepage\">${page}</url>\n"
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>The title screen</caption>\n"
    "      <image>${page}screenshots/title.png</image>\n"
    "    </screenshot>\n"
    "    <screenshot>\n"
    "      <caption>A boss fight</caption>\n"
    "      <image>${page}screenshots/boss.png</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
# Every version the build can be has its release in the entry and its entry in
# the Debian changelog, so a version bump cannot ship without either.
file(READ ${PROJECT_SOURCE_DIR}/data/tessaroon.metainfo.xml.in metainfo)
string(FIND "${metainfo}" "<release version=\"${PROJECT_VERSION}\"" at)
if(at LESS 0)
  message(FATAL_ERROR "data/tessaroon.metainfo.xml.in has no release ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog)
if(EXISTS ${PROJECT_SOURCE_DIR}/debian/changelog)
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog top LIMIT_COUNT 1)
  if(NOT top MATCHES "^tessaroon \\(${PROJECT_VERSION}(-[^)]*)?\\) ")
    message(FATAL_ERROR "debian/changelog starts with \"${top}\", not version ${PROJECT_VERSION}")
  endif()
endif()
configure_file(${PROJECT_SOURCE_DIR}/data/tessaroon.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/org.tessaroon.tessaroon.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/org.tessaroon.tessaroon.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT tessaroon)
install(FILES ${PROJECT_SOURCE_DIR}/docs/tessaroon.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT tessaroon)

# Last: the list of every file this install wrote and of the directories it
# made, relative to the prefix, so that "make uninstall" removes exactly these
# under whatever PREFIX and DESTDIR it is given.
install(CODE "set(tessaroon_step after)" COMPONENT tessaroon)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_list.cmake COMPONENT tessaroon)
