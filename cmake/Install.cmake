# What `cmake --install` puts under the prefix: the program and its place on the desktop (menu
# entry, icon, file type of the diagrams, AppStream description). The Debian package is made
# of exactly these files (cmake/Packaging.cmake).
include(GNUInstallDirs)

set(KP_DESKTOP_ID de.ovra.kastenplaner)

install(TARGETS kastenplaner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/${KP_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${KP_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/${KP_DESKTOP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KP_DESKTOP_ID}.xml)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${KP_DESKTOP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${KP_ICON_SIZES})
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${size}x${size}/${KP_DESKTOP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The package's documents where Debian wants them: the copyright and the changelog, compressed
# without a time stamp of its own.
set(KP_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kastenplaner)
set(KP_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(
    OUTPUT ${KP_CHANGELOG_GZ}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/data/changelog ${KP_CHANGELOG_GZ}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog
    VERBATIM)
add_custom_target(kp_changelog ALL DEPENDS ${KP_CHANGELOG_GZ})
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${KP_CHANGELOG_GZ} DESTINATION ${KP_DOC_DIR})
