# The terminal and stream displays, key decoding, signals and code page 437.
list(APPEND ROUTEPIK_SOURCES
  src/host/terminal/console_text.cc
  src/host/terminal/cp437.cc
  src/host/terminal/display_choice.cc
  src/host/terminal/key_decoder.cc
  src/host/terminal/signals.cc
  src/host/terminal/stream_display.cc
  src/host/terminal/terminal_display.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/terminal/console_text_test.cc
  src/host/terminal/cp437_test.cc
  src/host/terminal/key_decoder_test.cc
  src/host/terminal/stream_display_test.cc
  src/host/terminal/terminal_display_test.cc
)
