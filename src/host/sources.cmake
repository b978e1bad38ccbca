list(APPEND ROUTEPIK_SOURCES
  src/host/cp437.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/cp437_test.cc
)
