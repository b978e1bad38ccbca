# Sources of src/app: list them here, tests in ROUTEPIK_TESTS.
list(APPEND ROUTEPIK_SOURCES
  src/app/program.cc
  src/app/usage_screen.cc
)
list(APPEND ROUTEPIK_TESTS
  src/app/program_test.cc
  src/app/usage_screen_test.cc
)
# What reaches a terminal from the faults' cells is the POSIX terminal
# renderer's.
if(NOT WIN32)
  list(APPEND ROUTEPIK_TESTS
    src/app/fault_test.cc
  )
endif()
