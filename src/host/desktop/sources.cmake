# The desktop programs through GIO: a library of its own, linked into
# routepik-assoc alone. GIO is loaded at run time (dlopen), by the commands
# that seed kinds only; its headers give the functions' types, so the
# build needs them but links no GLib library, and the package must name
# its GLib dependency itself.
if(NOT WIN32)
  pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0 gio-unix-2.0)
  add_library(routepik_desktop STATIC
    src/host/desktop/desktop_programs_posix.cc)
  target_include_directories(routepik_desktop PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_include_directories(routepik_desktop SYSTEM PRIVATE
                             ${GIO_INCLUDE_DIRS})
  target_link_libraries(routepik_desktop PUBLIC ${CMAKE_DL_LIBS}
                        PRIVATE routepik_warnings)
endif()
