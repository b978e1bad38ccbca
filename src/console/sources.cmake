# Sources of src/console: list them here, tests in ROUTEPIK_TESTS.
list(APPEND ROUTEPIK_SOURCES
  src/console/clock.cc
  src/console/command_text.cc
  src/console/display_session.cc
  src/console/end_status.cc
  src/console/key_wait.cc
  src/console/program_end.cc
  src/console/screen.cc
  src/console/text.cc
  src/console/timer_event.cc
)
list(APPEND ROUTEPIK_TESTS
  src/console/clock_test.cc
  src/console/command_text_test.cc
  src/console/end_status_test.cc
  src/console/key_wait_test.cc
  src/console/program_end_test.cc
  src/console/screen_test.cc
  src/console/text_test.cc
  src/console/timer_event_test.cc
)
# DOS names, the directory search and text files.
list(APPEND ROUTEPIK_SOURCES
  src/console/dos_name.cc
  src/console/file_pattern.cc
  src/console/dir_search.cc
  src/console/disk_file.cc
  src/console/text_file.cc
)
list(APPEND ROUTEPIK_TESTS
  src/console/dos_name_test.cc
  src/console/file_pattern_test.cc
  src/console/dir_search_test.cc
  src/console/text_file_test.cc
)
# DOS commands through the interpreter.
list(APPEND ROUTEPIK_SOURCES
  src/console/dos_command.cc
)
list(APPEND ROUTEPIK_TESTS
  src/console/dos_command_test.cc
)
