# Starting programs.
list(APPEND ROUTEPIK_SOURCES
  src/host/process/process.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/process/process_test.cc
)
