# Black-box tests (bash scripts given the build directory).
foreach(script openwith_choose openwith_teach openwith_ends)
  add_test(NAME ${script}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/${script}.sh ${CMAKE_BINARY_DIR})
endforeach()
# The installer and the whole road from fm-open to the chosen program.
foreach(script install_run road_known road_teach road_ends)
  add_test(NAME ${script}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/${script}.sh ${CMAKE_BINARY_DIR})
endforeach()
# The usage and help screens in a real terminal.
add_test(NAME usage_screens
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/usage_screens.sh ${CMAKE_BINARY_DIR})
