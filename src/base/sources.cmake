# Sources of src/base: code page 437, the DOS character rules, failures,
# text output and the cell buffer.
list(APPEND ROUTEPIK_SOURCES
  src/base/cell_buffer.cc
  src/base/console_text.cc
  src/base/cp437.cc
  src/base/dos_chars.cc
  src/base/failure.cc
  src/base/host_error.cc
  src/base/text_out.cc
  src/base/utf16.cc
)
# The release number of the programs, from the project version: the one
# place it is set.
configure_file(${CMAKE_SOURCE_DIR}/src/base/version.cc.in
               ${CMAKE_BINARY_DIR}/generated/base/version.cc @ONLY)
list(APPEND ROUTEPIK_SOURCES ${CMAKE_BINARY_DIR}/generated/base/version.cc)
list(APPEND ROUTEPIK_TESTS
  src/base/console_text_test.cc
  src/base/cp437_test.cc
  src/base/failure_test.cc
  src/base/text_out_test.cc
  src/base/utf16_test.cc
)
