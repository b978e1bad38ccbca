# The terminal and stream displays, the terminal renderer, key decoding and
# the reading of keys, the terminal given back at an ending, the pause for a
# key.
list(APPEND ROUTEPIK_SOURCES
  src/host/terminal/display_choice.cc
  src/host/terminal/key_decoder.cc
  src/host/terminal/key_input.cc
  src/host/terminal/pause.cc
  src/host/terminal/terminal_restore.cc
  src/host/terminal/stream_display.cc
  src/host/terminal/terminal_renderer.cc
  src/host/terminal/terminal_display.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/terminal/key_decoder_test.cc
  src/host/terminal/key_input_test.cc
  src/host/terminal/pause_test.cc
  src/host/terminal/stream_display_test.cc
  src/host/terminal/terminal_display_test.cc
  src/host/terminal/terminal_renderer_test.cc
)
