# The Debian package: `cpack -G DEB` in a release build makes kastenplaner_<version>_<arch>.deb
# from the install rules (cmake/Install.cmake), for `apt install ./kastenplaner_*.deb`.
set(CPACK_PACKAGE_NAME kastenplaner)
set(CPACK_PACKAGE_VENDOR "Ovra")
set(CPACK_PACKAGE_CONTACT "Ovra Kastenplaner <kastenplaner@ovra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for Nassi-Shneiderman diagrams (structograms)")
set(CPACK_PACKAGE_DESCRIPTION
    "Ovra Kastenplaner draws Nassi-Shneiderman diagrams (structograms): statements,\n\
subroutine calls, loops and branches in nested boxes. It saves them as .stg files\n\
(older formats and .nsd files are read too), prints them on as many pages as they\n\
need (or shrunk onto one) and exports them as PDF, SVG, PNG and Windows metafiles\n\
and as program code (Python, Java, C, C++, C#, Pascal, JavaScript, LaTeX), also\n\
from the command line. Programs are imported as diagrams, and a diagram runs step\n\
by step in the debugger. The user interface is German.")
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
