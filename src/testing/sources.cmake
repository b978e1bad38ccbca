# Test doubles and the test host: the routepik_testing library, which the
# tests link and the programs never do.
list(APPEND ROUTEPIK_TESTING_SOURCES
  src/testing/fake_clock.cc
  src/testing/host_files.cc
  src/testing/recording_process_starter.cc
  src/testing/test_display.cc
  src/testing/terminal_rendering.cc
  src/testing/test_host.cc
)
list(APPEND ROUTEPIK_TESTS
  src/testing/test_host_test.cc
  src/testing/text_file_signals_test.cc
)
