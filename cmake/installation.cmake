# Installation layout and the Debian package. Included once, after every target is defined.

# The 64-pixel icon, painted at build time from the same drawing as the SVG.
add_executable(tunevault_iconepng ${CMAKE_SOURCE_DIR}/packaging/iconepng.cpp)
target_link_libraries(tunevault_iconepng PRIVATE Qt6::Gui)
set(tunevault_png ${CMAKE_BINARY_DIR}/packaging/tunevault.png)
add_custom_command(OUTPUT ${tunevault_png}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND tunevault_iconepng ${tunevault_png}
  DEPENDS tunevault_iconepng
  COMMENT "Icône 64 px")
add_custom_target(tunevault_icone ALL DEPENDS ${tunevault_png})

# The manual pages, compressed as Debian ships them (-n: the same bytes from every build).
set(tunevault_man)
foreach(page tunevault.1 tunevault-cli.1)
  set(copie ${CMAKE_BINARY_DIR}/packaging/man/${page})
  add_custom_command(OUTPUT ${copie}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/man/${page} ${copie}
    COMMAND gzip -9nf ${copie}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/man/${page}
    COMMENT "Page de manuel ${page}")
  list(APPEND tunevault_man ${copie}.gz)
endforeach()
add_custom_target(tunevault_man ALL DEPENDS ${tunevault_man})
install(FILES ${tunevault_man} DESTINATION share/man/man1)

install(TARGETS tunevault tunevault-cli RUNTIME DESTINATION bin)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/outils/tunevault-lanceur DESTINATION bin)
# The SQLite extension comes with its own target; the rest installs without it.
if(TARGET tunevault_sqlite)
  install(TARGETS tunevault_sqlite LIBRARY DESTINATION lib)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/data/Tunevault.rtf ${CMAKE_SOURCE_DIR}/data/Pelicorn.url
  DESTINATION share/tunevault)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tunevault.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tunevault.svg
  DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${tunevault_png} DESTINATION share/icons/hicolor/64x64/apps)

set(CPACK_PACKAGE_NAME tunevault)
set(CPACK_PACKAGE_VERSION ${TUNEVAULT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tunevault")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Catalogue hors ligne des fichiers audio de CD et de disques")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tunevault <tunevault@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the binaries link (Qt 6, SQLite) come from dpkg-shlibdeps; the platform
# plugins are loaded at run time, so no linker sees them and they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
