# The desktop programs through GIO: a library of its own, linked into
# routepik-assoc alone, so that no other program needs GLib.
if(NOT WIN32)
  pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0 gio-unix-2.0)
  add_library(routepik_desktop STATIC
    src/host/desktop/desktop_programs_posix.cc)
  target_include_directories(routepik_desktop PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(routepik_desktop PUBLIC PkgConfig::GIO
                        PRIVATE routepik_warnings)
endif()
