# The command interpreter.
list(APPEND ROUTEPIK_SOURCES
  src/shell/batch_file.cc
  src/shell/builtins.cc
  src/shell/clicked_file.cc
  src/shell/command_runner.cc
  src/shell/command_line.cc
  src/shell/dosshell.cc
  src/shell/interpreter.cc
  src/shell/program_directory_record.cc
  src/shell/program_search.cc
  src/shell/program_start.cc
)
list(APPEND ROUTEPIK_TESTS
  src/shell/batch_file_test.cc
  src/shell/clicked_file_test.cc
  src/shell/command_line_test.cc
  src/shell/interpreter_test.cc
  src/shell/program_directory_record_test.cc
  src/shell/program_search_test.cc
)
