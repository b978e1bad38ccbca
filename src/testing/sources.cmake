# Test doubles, built into the tests only.
list(APPEND ROUTEPIK_TESTS
  src/testing/test_display.cc
)
