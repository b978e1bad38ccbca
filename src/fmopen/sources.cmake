# fm-open: what a file manager's Open runs.
list(APPEND ROUTEPIK_SOURCES
  src/fmopen/cmd_hook.cc
  src/fmopen/end_report.cc
  src/fmopen/fallback.cc
  src/fmopen/fm_open.cc
  src/fmopen/helper_settings.cc
  src/fmopen/interpreter_hook.cc
  src/fmopen/open_plan.cc
  src/fmopen/status_file.cc
)
list(APPEND ROUTEPIK_TESTS
  src/fmopen/fm_open_shell_test.cc
  src/fmopen/fm_open_test.cc
  src/fmopen/helper_settings_test.cc
  src/fmopen/status_file_test.cc
)
# Where cmd.exe runs the hook.
if(WIN32)
  list(APPEND ROUTEPIK_TESTS
    src/fmopen/fm_open_cmd_test.cc
  )
endif()
