# Starting programs.
list(APPEND ROUTEPIK_SOURCES
  src/host/process/environment_posix.cc
  src/host/process/posix_process.cc
  src/host/process/signals.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/process/process_test.cc
)
