# The Debian package: `cpack -G DEB` in a release build makes kastenplaner_<version>_<arch>.deb
# from the install rules (cmake/Install.cmake), for `apt install ./kastenplaner_*.deb`.
set(CPACK_PACKAGE_NAME kastenplaner)
set(CPACK_PACKAGE_VENDOR "Ovra")
set(CPACK_PACKAGE_CONTACT "Ovra Kastenplaner <kastenplaner@ovra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for Nassi-Shneiderman diagrams (structograms)")
# Lines of at most 79 characters, as the package tools want them.
set(CPACK_PACKAGE_DESCRIPTION
    "Ovra Kastenplaner draws Nassi-Shneiderman diagrams (structograms):\n\
statements, subroutine calls, loops and branches in nested boxes. It saves\n\
them as .stg files (older formats and .nsd files are read too), prints them\n\
on as many pages as they need (or shrunk onto one) and exports them as PDF,\n\
SVG, PNG and Windows metafiles and as program code (Python, Java, C, C++,\n\
C#, Pascal, JavaScript, LaTeX), also from the command line. Programs are\n\
imported as diagrams, and a diagram runs step by step in the debugger. The\n\
user interface is German.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of the version, as data/changelog names it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; what Qt loads at run time (the
# window system's platform plugin) and the fonts of the diagrams are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")

include(CPack)
