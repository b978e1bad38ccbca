# The host object of the platform and the system clock; the desktop
# programs' stand-in that gives none, for every platform; the registry's
# classes (none on POSIX).
list(APPEND ROUTEPIK_SOURCES
  src/host/system/desktop_programs.cc
  src/host/system/host.cc
  src/host/system/registry.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/system/system_clock_test.cc
)
if(NOT WIN32)
  list(APPEND ROUTEPIK_SOURCES
    src/host/system/host_posix.cc
    src/host/system/registry_posix.cc
    src/host/system/system_clock_posix.cc
  )
else()
  list(APPEND ROUTEPIK_SOURCES
    src/host/system/host_win32.cc
    src/host/system/registry_win32.cc
    src/host/system/system_clock_win32.cc
  )
endif()
