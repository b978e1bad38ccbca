# fm-open: what a file manager's Open runs.
list(APPEND ROUTEPIK_SOURCES
  src/fmopen/fm_open.cc
  src/fmopen/helper_settings.cc
)
list(APPEND ROUTEPIK_TESTS
  src/fmopen/fm_open_shell_test.cc
  src/fmopen/fm_open_test.cc
  src/fmopen/helper_settings_test.cc
)
# Where cmd.exe runs the hook.
if(WIN32)
  list(APPEND ROUTEPIK_TESTS
    src/fmopen/fm_open_cmd_test.cc
  )
endif()
