# What `cmake --install` puts on a Linux desktop: the program, its menu entry (which also makes it a
# handler of RTF files), its icon in the hicolor theme, AppStream metainfo for software centres and a
# man page. One reverse-DNS application ID names the entry, the metainfo and the icon, and the
# program tells the window system the same name, so that a compositor matches its windows to the
# entry and its icon.
include(GNUInstallDirs)

set(SCRIVLET_APP_ID "org.brinemoor.Scrivlet")
set(_scrivlet_desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
set(_scrivlet_icons ${PROJECT_SOURCE_DIR}/resources/icons/hicolor)
set(_scrivlet_generated ${PROJECT_BINARY_DIR}/desktop)

# The program knows its ID (desktop file name, own icon) and its version from here alone.
foreach(_target scrivlet_shell scrivlet_platform)
  target_compile_definitions(${_target} PRIVATE SCRIVLET_APP_ID="${SCRIVLET_APP_ID}"
                                                 SCRIVLET_VERSION="${PROJECT_VERSION}")
endforeach()

configure_file(${_scrivlet_desktop}/scrivlet.desktop.in ${_scrivlet_generated}/${SCRIVLET_APP_ID}.desktop @ONLY)
configure_file(${_scrivlet_desktop}/scrivlet.metainfo.xml.in
               ${_scrivlet_generated}/${SCRIVLET_APP_ID}.metainfo.xml @ONLY)
configure_file(${_scrivlet_desktop}/scrivlet.1.in ${_scrivlet_generated}/scrivlet.1 @ONLY)

# Debian policy wants man pages compressed, without a time stamp in the gzip header.
find_program(SCRIVLET_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${_scrivlet_generated}/scrivlet.1.gz
                   COMMAND ${SCRIVLET_GZIP} -9nc ${_scrivlet_generated}/scrivlet.1 > ${_scrivlet_generated}/scrivlet.1.gz
                   DEPENDS ${_scrivlet_desktop}/scrivlet.1.in VERBATIM)
add_custom_target(scrivlet_manpage ALL DEPENDS ${_scrivlet_generated}/scrivlet.1.gz)

install(TARGETS scrivlet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_scrivlet_generated}/${SCRIVLET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_scrivlet_generated}/${SCRIVLET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_scrivlet_icons}/scalable/apps/${SCRIVLET_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(_size 48 128)
  install(FILES ${_scrivlet_icons}/${_size}x${_size}/apps/${SCRIVLET_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
install(FILES ${_scrivlet_generated}/scrivlet.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
