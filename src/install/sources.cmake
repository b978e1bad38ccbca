# Sources of src/install: list them here, tests in ROUTEPIK_TESTS.
list(APPEND ROUTEPIK_SOURCES
  src/install/installer.cc
)
list(APPEND ROUTEPIK_TESTS
  src/install/installer_test.cc
)
