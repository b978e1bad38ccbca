# The terminal and stream displays, key decoding and signals.
list(APPEND ROUTEPIK_SOURCES
  src/host/terminal/display_choice.cc
  src/host/terminal/key_decoder.cc
  src/host/terminal/terminal_restore.cc
  src/host/terminal/stream_display.cc
  src/host/terminal/terminal_display.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/terminal/key_decoder_test.cc
  src/host/terminal/stream_display_test.cc
  src/host/terminal/terminal_display_test.cc
)
