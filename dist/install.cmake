# How kwplay installs on a Linux desktop (Debian's layout): the program in games/, the saver in
# lib/games/kwcards/, the game's data in share/kwcards/, a menu entry, icons, AppStream data, a
# manual page, the copyright and changelog; and a Debian package of all of it.
include(GNUInstallDirs)

install(TARGETS kwplay RUNTIME DESTINATION games)
# The saver is a program, so it goes with the programs, where kwplay looks for it.
install(TARGETS source4 RUNTIME DESTINATION lib/games/kwcards)
install(DIRECTORY ${KW_GAME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kwcards
        FILES_MATCHING PATTERN "source[0-35-6].dat" PATTERN "*.cgs" PATTERN "*.tex"
                       PATTERN "*.doc" PATTERN "*.diz")
install(FILES ${CMAKE_SOURCE_DIR}/dist/kwplay.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/io.github.kettlewick.kwcards.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

find_program(GZIP gzip REQUIRED)
set(KW_MAN ${CMAKE_BINARY_DIR}/kwplay.6.gz)
add_custom_command(OUTPUT ${KW_MAN}
  COMMAND ${GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/dist/kwplay.6 > ${KW_MAN}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/kwplay.6 VERBATIM)
add_custom_target(manpage ALL DEPENDS ${KW_MAN})
install(FILES ${KW_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(KW_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${KW_CHANGELOG}
  COMMAND ${GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/dist/debian/changelog > ${KW_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/debian/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${KW_CHANGELOG})
install(FILES ${KW_CHANGELOG} ${CMAKE_SOURCE_DIR}/dist/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icons are drawn from the game's own art by a small program of ours.
add_executable(mkicons ${CMAKE_SOURCE_DIR}/dist/mkicons.cpp)
target_link_libraries(mkicons PRIVATE kwgame)
set(KW_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(KW_ICONS ${KW_ICON_DIR}/kwplay-48.png ${KW_ICON_DIR}/kwplay-128.png ${KW_ICON_DIR}/kwplay-256.png
    ${KW_ICON_DIR}/kwplay-192.png ${KW_ICON_DIR}/kwplay-512.png ${KW_ICON_DIR}/window_icon.cpp)
add_custom_command(OUTPUT ${KW_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KW_ICON_DIR}
  COMMAND mkicons ${KW_GAME_DIR} ${KW_ICON_DIR}
  DEPENDS mkicons gameart gamedata VERBATIM)
add_custom_target(kwicons ALL DEPENDS ${KW_ICONS})
# The same drawing is the window's icon (_NET_WM_ICON).
target_sources(kwplay PRIVATE ${KW_ICON_DIR}/window_icon.cpp)
foreach(size 48 128 256)
  install(FILES ${KW_ICON_DIR}/kwplay-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kwplay.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kwcards)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kettlewick Card Games team <cards@kettlewick.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "six card games on a classic 16-colour screen")
# Debian's control file wants the long description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Crazy Eights, 52 Pickup, Solitaire, a Matching Game, Thirty-one and\nBlackjack, with PC-speaker music, scoreboards, options and a screen saver.")
# The programs go stripped; their debugging information stays in the build.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
