# Installation layout and the Debian package. Included once, after every target is defined.

# One id names the menu entry and its AppStream metadata.
set(tunevault_id example.pelicorn.tunevault)
set(tunevault_paquet ${CMAKE_BINARY_DIR}/packaging)

# The PNG icons, painted at build time from the same drawing as the SVG.
add_executable(tunevault_iconepng ${CMAKE_SOURCE_DIR}/packaging/iconepng.cpp)
target_link_libraries(tunevault_iconepng PRIVATE Qt6::Gui)
set(tunevault_icones)
foreach(taille 16 22 24 32 48 64 128 256 512)
  set(icone ${tunevault_paquet}/icones/${taille}x${taille}/tunevault.png)
  add_custom_command(OUTPUT ${icone}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tunevault_paquet}/icones/${taille}x${taille}
    COMMAND tunevault_iconepng ${taille} ${icone}
    DEPENDS tunevault_iconepng
    COMMENT "Icône ${taille} px")
  list(APPEND tunevault_icones ${icone})
  install(FILES ${icone} DESTINATION share/icons/hicolor/${taille}x${taille}/apps)
endforeach()
add_custom_target(tunevault_icone ALL DEPENDS ${tunevault_icones})

# The manual pages and the Debian changelog, compressed as Debian ships them (-n: the same
# bytes from every build).
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tunevault Audio <tunevault@pelicorn.example>")
set(CPACK_DEBIAN_PACKAGE_VERSION ${TUNEVAULT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The changelog wants the release's date as RFC 2822 ("Sun, 03 Jan 2027 10:00:00 +0000").
execute_process(COMMAND date -u -R -d "${TUNEVAULT_DATE_VERSION} 10:00 UTC"
  OUTPUT_VARIABLE TUNEVAULT_DATE_CHANGELOG OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in
  ${tunevault_paquet}/doc/changelog.Debian @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${tunevault_id}.metainfo.xml
  ${tunevault_paquet}/${tunevault_id}.metainfo.xml @ONLY)
set(tunevault_gz)
foreach(page tunevault.1 tunevault-cli.1 tunevault-lanceur.1)
  set(copie ${tunevault_paquet}/man/${page})
  add_custom_command(OUTPUT ${copie}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/man/${page} ${copie}
    COMMAND gzip -9nf ${copie}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/man/${page}
    COMMENT "Page de manuel ${page}")
  list(APPEND tunevault_gz ${copie}.gz)
endforeach()
install(FILES ${tunevault_gz} DESTINATION share/man/man1)
set(changelog ${tunevault_paquet}/doc/changelog.Debian)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND gzip -9nkf ${changelog}
  DEPENDS ${changelog}
  COMMENT "changelog.Debian.gz")
add_custom_target(tunevault_man ALL DEPENDS ${tunevault_gz} ${changelog}.gz)
install(FILES ${changelog}.gz ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/tunevault)

install(TARGETS tunevault tunevault-cli RUNTIME DESTINATION bin)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/outils/tunevault-lanceur DESTINATION bin)
# The SQLite extension is a plugin loaded by path, kept out of the linker's directories; it
# comes with its own target and the rest installs without it.
if(TARGET tunevault_sqlite)
  install(TARGETS tunevault_sqlite LIBRARY DESTINATION lib/${CMAKE_LIBRARY_ARCHITECTURE}/tunevault)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION share/lintian/overrides RENAME tunevault)
# The shipped help and web shortcut, which the launcher copies into each user's directory.
# Not share/tunevault: under the prefix ~/.local that is the user's own directory.
install(FILES ${CMAKE_SOURCE_DIR}/data/Tunevault.rtf ${CMAKE_SOURCE_DIR}/data/Pelicorn.url
  DESTINATION share/tunevault-modeles)
install(CODE "set(tunevault_modele_entree \"${CMAKE_SOURCE_DIR}/packaging/${tunevault_id}.desktop.in\")
  set(tunevault_nom_entree ${tunevault_id}.desktop)
  set(tunevault_construction \"${tunevault_paquet}/entree-menu\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/entreemenu.cmake)
install(FILES ${tunevault_paquet}/${tunevault_id}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tunevault.svg
  DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME tunevault)
set(CPACK_PACKAGE_VERSION ${TUNEVAULT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tunevault Audio")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Catalogue hors ligne des fichiers audio de CD et de disques")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tunevault Audio keeps a catalogue of the audio files on CDs and drives: each
CD or drive scanned gets a name, each track is listed with its title, path and
size. It searches a title, plays a track with an external player, compares a
new CD with the catalogue and copies tracks to disk.

Tunevault Audio tient le catalogue des fichiers audio de vos CD et de vos
disques : chaque CD ou lecteur parcouru reçoit un nom, chaque morceau y est
rangé avec son titre, son chemin et sa taille. Il cherche un titre, joue un
morceau avec un lecteur externe, compare un nouveau CD au catalogue et en
copie les morceaux sur le disque.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.pelicorn.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the binaries link (Qt 6, SQLite) come from dpkg-shlibdeps; the platform
# plugins are loaded at run time, so no linker sees them, and the standard buttons take their
# French texts from Qt's own translations: both are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
include(CPack)
