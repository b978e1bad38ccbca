# Black-box tests (bash scripts given the build directory).
foreach(script openwith_choose openwith_teach openwith_ends openwith_teach_twice)
  add_test(NAME ${script}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/${script}.sh ${CMAKE_BINARY_DIR})
endforeach()
# The installer and the whole road from fm-open to the chosen program.
foreach(script install_run road_known road_teach road_ends road_short_names
               road_clicked_file road_file_managers road_read_only
               road_batch_syntax)
  add_test(NAME ${script}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/${script}.sh ${CMAKE_BINARY_DIR})
endforeach()
# The README's recipes in mc, ranger and lf (make deps installs them);
# skipped where one of them is missing.
set_tests_properties(road_file_managers PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
# routepik-assoc init from an empty home, in mc, ranger and lf, with the
# machine's MIME data, mailcap and desktop entries written by the test.
add_test(NAME init_file_managers
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/init_file_managers.sh ${CMAKE_BINARY_DIR})
set_tests_properties(init_file_managers PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
# init's recipes in mc, ranger, lf, vifm and nnn, each from an empty home:
# a kind never seen, taught and declined; what each file manager does
# better; several files selected.
add_test(NAME init_recipes
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/init_recipes.sh ${CMAKE_BINARY_DIR})
set_tests_properties(init_recipes PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# init with nothing to seed, then add and an open through fm-open (tmux).
add_test(NAME init_nothing_seeded
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/init_nothing_seeded.sh ${CMAKE_BINARY_DIR})
set_tests_properties(init_nothing_seeded PROPERTIES TIMEOUT 120)
# init and its undo as a user who cannot read a file manager's file (an
# unused uid through setpriv); skipped unless run as root.
add_test(NAME init_unreadable
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/init_unreadable.sh ${CMAKE_BINARY_DIR})
set_tests_properties(init_unreadable PROPERTIES SKIP_RETURN_CODE 77)
# The error exit on the whole road (root, a mount namespace of its own):
# a full disk as a teaching writes, a lock kept by another program, a full
# disk as NEXT.BAT is written; skipped without root.
add_test(NAME road_error_ends
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/road_error_ends.sh ${CMAKE_BINARY_DIR})
set_tests_properties(road_error_ends PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
# The system calls of the whole road (strace): one listing of the clicked
# file's directory per open, dispositions set without reads of their own,
# no link followed twice; skipped where strace cannot trace.
add_test(NAME road_system_calls
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/road_system_calls.sh ${CMAKE_BINARY_DIR})
set_tests_properties(road_system_calls PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
# A file-manager directory where nothing can be removed: a read-only mount
# in a mount namespace of its own (or, for a user other than root, a
# directory without write permission); skipped where neither can be made.
set_tests_properties(road_read_only PROPERTIES SKIP_RETURN_CODE 77)
# The usage and help screens in a real terminal.
add_test(NAME usage_screens
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/usage_screens.sh ${CMAKE_BINARY_DIR})
# The command interpreter as a program, and the file manager's Open.
foreach(script interp_dosshell interp_fm_open)
  add_test(NAME ${script}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/${script}.sh ${CMAKE_BINARY_DIR})
endforeach()
# The fallback through mailcap's see is skipped where run-mailcap is
# missing (make deps installs it).
set_tests_properties(interp_fm_open PROPERTIES SKIP_RETURN_CODE 77)
# A PATH directory on a real overlay mount (root, a mount namespace of its
# own): a program added to a lower layer is found; skipped without root.
add_test(NAME interp_overlay_path
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/interp_overlay_path.sh ${CMAKE_BINARY_DIR})
set_tests_properties(interp_overlay_path PROPERTIES SKIP_RETURN_CODE 77)
# fm-open's wait for a key, in the foreground and as a background job of an
# interactive shell (tmux); skipped where tmux is missing.
add_test(NAME fm_open_pause
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/fm_open_pause.sh ${CMAKE_BINARY_DIR})
set_tests_properties(fm_open_pause PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
# Signals sent to fm-open while routepik waits at its menu, and at its own
# wait for a key (tmux); skipped where tmux is missing.
add_test(NAME fm_open_signals
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/fm_open_signals.sh ${CMAKE_BINARY_DIR})
set_tests_properties(fm_open_signals PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
# The terminal backend in a real terminal (tmux).
foreach(script terminal_usage terminal_help terminal_signals terminal_errors
               terminal_resize terminal_end terminal_recorded)
  add_test(NAME ${script}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/${script}.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(${script} PROPERTIES TIMEOUT 120)
endforeach()
# Signals, resizes and a too small terminal at every screen (tmux).
foreach(script signals_screens signals_writing signals_redraw signals_ends)
  add_test(NAME ${script}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/${script}.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(${script} PROPERTIES TIMEOUT 240)
endforeach()
# dosshell's COPY killed while it writes.
add_test(NAME signals_copy
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/signals_copy.sh ${CMAKE_BINARY_DIR})
# Skipped where strace cannot trace the program.
set_tests_properties(signals_writing signals_copy PROPERTIES SKIP_RETURN_CODE 77)
# Terminal safety: control bytes from files and keys reach tmux only as
# glyphs.
add_test(NAME safety_terminal
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/safety_terminal.sh ${CMAKE_BINARY_DIR})
set_tests_properties(safety_terminal PROPERTIES TIMEOUT 120)
# routepik-assoc on the whole road: check, edit, add, then the chooser.
add_test(NAME assoc_road
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/assoc_road.sh ${CMAKE_BINARY_DIR})
set_tests_properties(assoc_road PROPERTIES TIMEOUT 120)
# routepik-assoc edit with vim in tmux; skipped where vim is missing.
add_test(NAME assoc_edit
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/assoc_edit.sh ${CMAKE_BINARY_DIR})
set_tests_properties(assoc_edit PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
# routepik-assoc as a program: editors that lose the form, bounded input
# under a memory limit, a lock kept by another program (flock(1)), the edit
# form after an ending signal.
# Output into pipes whose reader has gone, and what routepik-assoc loads
# (strace); skipped where strace cannot trace.
add_test(NAME assoc_pipes
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/assoc_pipes.sh ${CMAKE_BINARY_DIR})
set_tests_properties(assoc_pipes PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
# routepik-assoc links none of the standard streams (nm).
add_test(NAME assoc_no_streams
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/assoc_no_streams.sh ${CMAKE_BINARY_DIR})
set_tests_properties(assoc_no_streams PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
add_test(NAME assoc_safety
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/assoc_safety.sh ${CMAKE_BINARY_DIR})
set_tests_properties(assoc_safety PROPERTIES TIMEOUT 120)
# routepik-assoc's completion for bash, in an interactive bash in tmux and
# for a table of command lines; skipped where bash-completion is missing.
add_test(NAME completion_assoc
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/completion_assoc.sh ${CMAKE_BINARY_DIR})
set_tests_properties(completion_assoc PROPERTIES SKIP_RETURN_CODE 77)
# Which room of src/ may use which: the README's table held to the includes,
# and the check itself on small trees.
add_test(NAME rooms
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/rooms.py
                 ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/src)
add_test(NAME rooms_check
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/rooms_test.py)
# Everything above the host compiles for Windows (MinGW-w64, syntax only):
# no POSIX header or call outside src/host/ and src/testing/. Skipped where
# the cross compiler is missing.
add_test(NAME mingw_syntax
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/mingw_syntax.sh
                 ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(mingw_syntax PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
# The Debian package installed with apt, set up with routepik-assoc init,
# a file opened from lf, and removed with nothing left, after lintian has
# found nothing wrong with it: it changes the machine's packages for the
# while, so it runs alone. Skipped when a routepik package is installed
# already, or without root, apt or lintian.
add_test(NAME package_deb
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package_deb.sh ${CMAKE_BINARY_DIR}
                 ${PROJECT_VERSION})
set_tests_properties(package_deb PROPERTIES RUN_SERIAL TRUE SKIP_RETURN_CODE 77
                     TIMEOUT 300)
# The release number of the programs and the manual pages.
add_test(NAME version
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/version.sh ${CMAKE_BINARY_DIR}
                 ${PROJECT_VERSION})
# Every recipe of the README run as written in bash, from the quick start
# to the uninstalling; skipped where mc, ranger or lf is missing.
add_test(NAME readme_recipes
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/readme_recipes.sh ${CMAKE_BINARY_DIR})
set_tests_properties(readme_recipes PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
# `make demo` where GoogleTest, the file managers and the tests' other
# programs are hidden (a mount namespace): it builds and lays out the demo
# and installs nothing. Skipped where no mount namespace can be made.
add_test(NAME make_demo
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/make_demo.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(make_demo PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
# The check of the README's blocks on small READMEs.
add_test(NAME readme_blocks_check
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/readme_blocks_test.py)
# Programs named as kinds (sh, awk, man, ps, tr) start as the host's, with
# no batch file of routepik's answering for them.
add_test(NAME road_shadowing
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/road_shadowing.sh ${CMAKE_BINARY_DIR})
set_tests_properties(road_shadowing PROPERTIES TIMEOUT 120)
