# Sources of src/screens: list them here, tests in ROUTEPIK_TESTS.
list(APPEND ROUTEPIK_SOURCES
  src/screens/box.cc
  src/screens/input_field.cc
  src/screens/title_screen.cc
  src/screens/two_key_prompt.cc
)
list(APPEND ROUTEPIK_TESTS
  src/screens/box_test.cc
  src/screens/input_field_test.cc
  src/screens/title_screen_test.cc
  src/screens/two_key_prompt_test.cc
)
