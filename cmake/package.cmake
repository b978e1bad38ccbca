# `make deb`: the programs of `make install` as a Debian package,
# routepik_VERSION_ARCH.deb, installed under /usr. What it depends on is
# read off the programs by dpkg-shlibdeps: the C library always, terminfo
# where it is linked as a shared library, GLib's GIO for routepik-assoc.
# The terminfo database itself comes with ncurses-base, which every Debian
# system has. The MIME database is what routepik-assoc init seeds kinds
# from, so it is recommended.
# A package of Debian's is for a Debian host: none for a Windows build.
if(WIN32)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME routepik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "choose the program that opens a file, from a file manager's Open")
set(CPACK_PACKAGE_DESCRIPTION
    "routepik extends the Open function of a text-mode file manager\n\
(Midnight Commander, ranger, lf): opening a file shows a small menu of\n\
the programs registered for its kind and starts the one picked; a kind\n\
it does not know yet, it learns on the spot. It works through DOS batch\n\
files as it did with XtreeGold, run by its own command interpreter.\n\
.\n\
The package holds routepik, its interpreter dosshell, fm-open (what a\n\
file manager calls to open a file) and routepik-assoc, which lists and\n\
edits the associations and sets everything up with\n\
routepik-assoc init --fm mc (or ranger, lf).")
set(ROUTEPIK_MAINTAINER "routepik developers <routepik@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${ROUTEPIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROUTEPIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS shared-mime-info)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mc | ranger | lf, less")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
