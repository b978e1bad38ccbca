# Finding and starting programs.
list(APPEND ROUTEPIK_SOURCES
  src/host/process/process.cc
  src/host/process/program_search.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/process/process_test.cc
)
