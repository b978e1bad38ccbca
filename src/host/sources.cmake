list(APPEND ROUTEPIK_SOURCES
  src/host/cp437.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/cp437_test.cc
)
# Drives, the host file system and its errors.
list(APPEND ROUTEPIK_SOURCES
  src/host/drive_map.cc
  src/host/file_system.cc
  src/host/host_error.cc
)
list(APPEND ROUTEPIK_SOURCES
  src/host/command_line.cc
  src/host/file_pattern.cc
  src/host/interpreter.cc
  src/host/process.cc
  src/host/program_search.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/drive_map_test.cc
  src/host/host_error_test.cc
)
# Terminal and stream displays, key decoding, terminal signals.
list(APPEND ROUTEPIK_SOURCES
  src/host/key_decoder.cc
  src/host/signals.cc
  src/host/stream_display.cc
  src/host/terminal_display.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/key_decoder_test.cc
  src/host/stream_display_test.cc
  src/host/terminal_display_test.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/command_line_test.cc
  src/host/file_pattern_test.cc
  src/host/interpreter_test.cc
)
