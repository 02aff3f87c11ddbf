# The Debian package (`cpack -G DEB` in the build folder): what `cmake --install` installs, under
# /usr. The libraries it needs come from the binary itself (dpkg-shlibdeps); a build holding Qt's
# private API (SCRIVLET_QT_PRIVATE, cmake/qt_private.cmake) also needs exactly the Qt it was built
# against, since private classes change from one release to the next. The fonts are the faces the
# window descriptions name, and the icon theme the toolbar's pictures; qt6-wayland lets it run on a
# Wayland session without falling back to XWayland.
# The package takes the program as built (scripts/setup.sh builds everything first): packaging does
# not build the tests and benchmarks again, which nothing in it needs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrivlet)
set(CPACK_PACKAGE_VENDOR Brinemoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Scrivlet developers <scrivlet@brinemoor.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write formatted text and take it away as RTF source")
set(CPACK_PACKAGE_DESCRIPTION
    "Scrivlet is a small word processor for programmers who need formatted text
inside their own programs. Write and format the text, then take it away
rendered, as RTF source, or as RTF source prepared for program code, with
every opening brace doubled.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brinemoor.org/scrivlet/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(_scrivlet_depends "fonts-dejavu-core, fonts-liberation2, adwaita-icon-theme")
if(SCRIVLET_QT_PRIVATE)
  string(APPEND _scrivlet_depends ", qt6-base-abi (= ${Qt6_VERSION})")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_scrivlet_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# Debian wants a copyright file and a changelog in the package's documentation folder.
set(SCRIVLET_DEB_VERSION "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/changelog.Debian.in
               ${PROJECT_BINARY_DIR}/desktop/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/desktop/changelog.Debian.gz
                   COMMAND ${SCRIVLET_GZIP} -9nc ${PROJECT_BINARY_DIR}/desktop/changelog.Debian
                           > ${PROJECT_BINARY_DIR}/desktop/changelog.Debian.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/resources/desktop/changelog.Debian.in VERBATIM)
add_custom_target(scrivlet_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/desktop/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/copyright ${PROJECT_BINARY_DIR}/desktop/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/scrivlet)

include(CPack)
