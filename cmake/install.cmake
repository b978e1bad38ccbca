# `make install` and the package: the four programs, their manual pages,
# routepik-assoc's completion for bash, the README, and the copyright and
# changelog of the package (package.cmake).
include(GNUInstallDirs)
# The manual pages of docs/, with the project version in their title lines,
# and for each program a page of its own name: dosshell and fm-open are
# described in routepik(1), so theirs name that page. Each is installed
# compressed as Debian has it, by gzip -9n: without the name and time
# stamp, every build gives the same bytes.
file(GLOB ROUTEPIK_MAN_SOURCES ${CMAKE_SOURCE_DIR}/docs/*.1)
set(ROUTEPIK_MAN_PAGES)
foreach(source IN LISTS ROUTEPIK_MAN_SOURCES)
  get_filename_component(page ${source} NAME)
  configure_file(${source} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  list(APPEND ROUTEPIK_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page})
endforeach()
foreach(program dosshell fm-open)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/docs/${program}.1)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/man/${program}.1
         CONTENT ".so man1/routepik.1\n")
    list(APPEND ROUTEPIK_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${program}.1)
  endif()
endforeach()
function(routepik_gzip path)
  execute_process(COMMAND gzip -9nkf ${path} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip -9n ${path} failed")
  endif()
endfunction()
list(TRANSFORM ROUTEPIK_MAN_PAGES APPEND .gz OUTPUT_VARIABLE
     ROUTEPIK_MAN_FILES)
foreach(page IN LISTS ROUTEPIK_MAN_PAGES)
  routepik_gzip(${page})
endforeach()

# Before anything is put in place, the directories this installation is
# about to create are added to install_dirs.txt beside CMake's install
# manifest: `make uninstall` removes them again, and no directory that was
# there before.
set(ROUTEPIK_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(ROUTEPIK_INSTALL_DIRS "${CMAKE_INSTALL_BINDIR}"
    "${CMAKE_INSTALL_MANDIR}/man1" "${CMAKE_INSTALL_DOCDIR}"
    "${ROUTEPIK_COMPLETION_DIR}")
install(CODE "
  set(created)
  set(record \"${CMAKE_BINARY_DIR}/install_dirs.txt\")
  if(EXISTS \"\${record}\")
    file(STRINGS \"\${record}\" created)
  endif()
  foreach(dir ${ROUTEPIK_INSTALL_DIRS})
    if(NOT IS_ABSOLUTE \"\${dir}\")
      set(dir \"\${CMAKE_INSTALL_PREFIX}/\${dir}\")
    endif()
    set(dir \"\$ENV{DESTDIR}\${dir}\")
    while(NOT EXISTS \"\${dir}\")
      list(APPEND created \"\${dir}\")
      get_filename_component(dir \"\${dir}\" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES created)
  list(JOIN created \"\\n\" text)
  file(WRITE \"\${record}\" \"\${text}\\n\")
")

install(TARGETS routepik dosshell fm-open routepik-assoc
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ROUTEPIK_MAN_FILES}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Where bash-completion looks for a command's completion the first time
# the command is completed.
install(FILES ${CMAKE_SOURCE_DIR}/completion/routepik-assoc
        DESTINATION ${ROUTEPIK_COMPLETION_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
