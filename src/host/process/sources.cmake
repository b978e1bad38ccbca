# Starting programs, the environment and the signal table of the endings.
if(NOT WIN32)
  list(APPEND ROUTEPIK_SOURCES
    src/host/process/environment_posix.cc
    src/host/process/process_posix.cc
    src/host/process/signals_posix.cc
  )
  list(APPEND ROUTEPIK_TESTS
    src/host/process/process_test.cc
  )
endif()
