# Sources of src/openwith: list them here, tests in ROUTEPIK_TESTS.
list(APPEND ROUTEPIK_SOURCES
  src/openwith/association_file.cc
  src/openwith/chooser.cc
  src/openwith/count_files.cc
  src/openwith/launch_script.cc
  src/openwith/open_request.cc
  src/openwith/teach_format.cc
)
list(APPEND ROUTEPIK_TESTS
  src/openwith/association_file_test.cc
  src/openwith/association_lock_test.cc
  src/openwith/chooser_test.cc
  src/openwith/count_files_test.cc
  src/openwith/launch_script_test.cc
  src/openwith/open_request_test.cc
  src/openwith/teach_format_test.cc
)
