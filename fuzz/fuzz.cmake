# Fuzz targets. Each runs over its seed corpus as an ordinary test in every
# build; with ROUTEPIK_FUZZ (clang) each is also built as a libFuzzer binary
# with AddressSanitizer and UBSan (`make fuzz`).
set(ROUTEPIK_FUZZERS
  key_decoder
  screen_print
  dos_name
  dos_directory
  text_file
  association_file
  command_line
  batch_file
  assoc_form
  mime_data
)
foreach(name ${ROUTEPIK_FUZZERS})
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/fuzz/${name}_fuzzer.cc)
    continue()
  endif()
  # The whole-program target runs on the test host.
  set(lib routepik_core)
  if(name STREQUAL "command_line")
    set(lib routepik_testing)
  endif()
  add_executable(${name}_regression fuzz/${name}_fuzzer.cc fuzz/regression_main.cc)
  target_link_libraries(${name}_regression PRIVATE ${lib} routepik_warnings)
  target_include_directories(${name}_regression PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME fuzz_corpus_${name}
           COMMAND ${name}_regression ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  if(ROUTEPIK_FUZZ)
    add_executable(${name}_fuzzer fuzz/${name}_fuzzer.cc)
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE ${lib} routepik_warnings)
    target_include_directories(${name}_fuzzer PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
endforeach()
