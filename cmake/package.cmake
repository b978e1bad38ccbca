# `make deb`: the programs of `make install` as a Debian package,
# routepik_VERSION_ARCH.deb, installed under /usr. What it depends on is
# read off the programs by dpkg-shlibdeps: the C library always, terminfo
# where it is linked as a shared library (as `make deb` links it). The
# terminfo database itself comes with ncurses-base, which every Debian
# system has. GLib's GIO, with which routepik-assoc init finds the
# desktop's programs, is named by hand: a program that loads it when it
# needs it shows dpkg-shlibdeps no link to it. The MIME database is what
# routepik-assoc init seeds kinds from, so it is recommended.
# A package of Debian's is for a Debian host: none for a Windows build.
if(WIN32)
  return()
endif()
if(ROUTEPIK_STATIC AND static_terminal)
  message(STATUS "The package of this tree carries a copy of terminfo, "
                 "which Debian refuses: make deb links it as a shared library")
endif()

set(ROUTEPIK_MAINTAINER "routepik developers <routepik@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

# The documents every package of Debian's has, in its doc directory
# (`make install` puts them there too): the copyright in Debian's
# machine-readable form, its year, holders and licence text read off
# LICENSE, and the release history as a Debian changelog, whose entries
# are signed by the maintainer.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holders "${licence}")
set(holders "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" start)
if(NOT holders OR start EQUAL -1)
  message(FATAL_ERROR "LICENSE holds no copyright line or no licence text")
endif()
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/doc/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: routepik

Files: *
Copyright: ${holders}
License: MIT
 ${licence}
")
configure_file(${CMAKE_SOURCE_DIR}/docs/changelog
               ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
routepik_gzip(${CMAKE_BINARY_DIR}/doc/changelog)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright
              ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# GIO's runtime package, as dpkg-shlibdeps would name it from the
# library's shlibs: the package that holds libgio, at least the version
# built with. Where it is linked too, dpkg-shlibdeps names it once more.
set(gio_depends)
find_program(ROUTEPIK_DPKG_QUERY dpkg-query)
pkg_check_modules(ROUTEPIK_GIO_BUILT QUIET gio-2.0)
if(ROUTEPIK_DPKG_QUERY AND ROUTEPIK_GIO_BUILT_FOUND)
  set(gio_library ${ROUTEPIK_GIO_BUILT_LIBDIR}/libgio-2.0.so.0)
  get_filename_component(gio_target ${gio_library} REALPATH)
  foreach(path ${gio_library} ${gio_target})
    execute_process(COMMAND ${ROUTEPIK_DPKG_QUERY} -S ${path}
                    OUTPUT_VARIABLE owner ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX MATCH "^[^:]+" owner "${owner}")
    if(owner)
      set(gio_depends "${owner} (>= ${ROUTEPIK_GIO_BUILT_VERSION})")
      break()
    endif()
  endforeach()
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
set(CPACK_PACKAGE_CONTACT "${ROUTEPIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROUTEPIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${gio_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS shared-mime-info)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mc | ranger | lf, less")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
