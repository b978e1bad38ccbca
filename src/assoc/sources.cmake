# Sources of src/assoc (routepik-assoc): list them here, tests in
# ROUTEPIK_TESTS.
list(APPEND ROUTEPIK_SOURCES
  src/assoc/assoc_command.cc
  src/assoc/batch_syntax.cc
  src/assoc/command_context.cc
  src/assoc/editor_session.cc
  src/assoc/entry_change.cc
  src/assoc/entry_form.cc
  src/assoc/export_import.cc
  src/assoc/fm_recipe.cc
  src/assoc/form_input.cc
  src/assoc/host_text_file.cc
  src/assoc/init_command.cc
  src/assoc/init_manifest.cc
  src/assoc/init_undo.cc
  src/assoc/install_directory.cc
  src/assoc/kind.cc
  src/assoc/kind_extensions.cc
  src/assoc/kind_file.cc
  src/assoc/kind_report.cc
  src/assoc/kind_rewrite.cc
  src/assoc/machine_seed_input.cc
  src/assoc/mailcap.cc
  src/assoc/mime_types.cc
  src/assoc/seeding.cc
  src/assoc/terminal_text.cc
  src/assoc/wiring.cc
)
list(APPEND ROUTEPIK_TESTS
  src/assoc/assoc_command_test.cc
  src/assoc/batch_syntax_test.cc
  src/assoc/editor_session_test.cc
  src/assoc/entry_change_test.cc
  src/assoc/entry_form_test.cc
  src/assoc/export_import_test.cc
  src/assoc/fm_recipe_test.cc
  src/assoc/form_input_test.cc
  src/assoc/init_command_test.cc
  src/assoc/kind_file_test.cc
  src/assoc/kind_report_test.cc
  src/assoc/kind_rewrite_test.cc
  src/assoc/kind_test.cc
  src/assoc/mime_types_test.cc
  src/assoc/seeding_test.cc
)
