# The terminal and stream displays (on Windows the console and stream
# displays), key decoding and input with the PC keyboard's table, the pause
# for a key, the terminal given back at an ending, and what the standard
# streams are.
list(APPEND ROUTEPIK_SOURCES
  src/host/terminal/key_decoder.cc
  src/host/terminal/pc_keys.cc
  src/host/terminal/screen_text.cc
  src/host/terminal/size_notice.cc
  src/host/terminal/stream_display.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/terminal/key_decoder_test.cc
  src/host/terminal/key_input_test.cc
)
if(NOT WIN32)
  list(APPEND ROUTEPIK_SOURCES
    src/host/terminal/display_choice_posix.cc
    src/host/terminal/fd_output_posix.cc
    src/host/terminal/key_input_posix.cc
    src/host/terminal/pause_posix.cc
    src/host/terminal/standard_streams_posix.cc
    src/host/terminal/stream_display_posix.cc
    src/host/terminal/terminal_display_posix.cc
    src/host/terminal/terminal_renderer_posix.cc
    src/host/terminal/terminal_restore_posix.cc
  )
  list(APPEND ROUTEPIK_TESTS
    src/host/terminal/pause_test.cc
    src/host/terminal/stream_display_test.cc
    src/host/terminal/terminal_display_test.cc
    src/host/terminal/terminal_renderer_test.cc
  )
else()
  list(APPEND ROUTEPIK_SOURCES
    src/host/terminal/console_display_win32.cc
    src/host/terminal/console_keys_win32.cc
    src/host/terminal/display_choice_win32.cc
    src/host/terminal/fd_output_win32.cc
    src/host/terminal/key_input_win32.cc
    src/host/terminal/pause_win32.cc
    src/host/terminal/standard_streams_win32.cc
    src/host/terminal/stream_display_win32.cc
  )
  list(APPEND ROUTEPIK_TESTS
    src/host/terminal/console_display_win32_test.cc
  )
endif()
