# The Debian package: `cpack -G DEB` in a release build makes kastenplaner_<version>_<arch>.deb
# from the install rules (cmake/Install.cmake), for `apt install ./kastenplaner_*.deb`.
set(CPACK_PACKAGE_NAME kastenplaner)
set(CPACK_PACKAGE_VENDOR "Ovra")
set(CPACK_PACKAGE_CONTACT "Ovra Kastenplaner <kastenplaner@ovra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for Nassi-Shneiderman diagrams (structograms)")
set(CPACK_PACKAGE_DESCRIPTION
    "Ovra Kastenplaner draws Nassi-Shneiderman diagrams (structograms): statements,\n\
subroutine calls, loops and branches in nested boxes. It saves them as .stg files\n\
(older formats are read too), prints them on as many pages as they need (or\n\
shrunk onto one) and exports them as PDF, SVG, PNG and Windows metafiles, also\n\
from the command line. The user interface is German.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; what Qt loads at run time (the
# window system's platform plugin) and the fonts of the diagrams are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")

include(CPack)
