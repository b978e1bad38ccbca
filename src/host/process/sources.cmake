# Starting programs, the environment and the endings (the signal table on
# POSIX, the console's control events on Windows).
if(NOT WIN32)
  list(APPEND ROUTEPIK_SOURCES
    src/host/process/environment_posix.cc
    src/host/process/process_posix.cc
    src/host/process/signals_posix.cc
  )
  list(APPEND ROUTEPIK_TESTS
    src/host/process/process_test.cc
    src/host/process/signals_posix_test.cc
  )
else()
  list(APPEND ROUTEPIK_SOURCES
    src/host/process/endings_win32.cc
    src/host/process/environment_win32.cc
    src/host/process/process_win32.cc
  )
  list(APPEND ROUTEPIK_TESTS
    src/host/process/process_win32_test.cc
  )
endif()
