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
