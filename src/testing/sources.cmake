# Test doubles and the test host: the routepik_testing library, which the
# tests link and the programs never do.
list(APPEND ROUTEPIK_TESTING_SOURCES
  src/testing/fake_clock.cc
  src/testing/recording_process_starter.cc
  src/testing/test_display.cc
  src/testing/test_host.cc
)
list(APPEND ROUTEPIK_TESTS
  src/testing/test_host_test.cc
)
if(NOT WIN32)
  list(APPEND ROUTEPIK_TESTING_SOURCES
    src/testing/host_files_posix.cc
    src/testing/terminal_rendering.cc
  )
  list(APPEND ROUTEPIK_TESTS
    src/testing/text_file_signals_test.cc
  )
else()
  list(APPEND ROUTEPIK_TESTING_SOURCES
    src/testing/host_files_win32.cc
  )
endif()
