# Sources of src/app: list them here, tests in ROUTEPIK_TESTS.
list(APPEND ROUTEPIK_SOURCES
  src/app/program.cc
  src/app/usage_screen.cc
)
list(APPEND ROUTEPIK_TESTS
  src/app/fault_test.cc
  src/app/program_test.cc
  src/app/usage_screen_test.cc
)
