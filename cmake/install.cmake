# `make install`: the four programs, their manual pages and the README.
include(GNUInstallDirs)
file(GLOB ROUTEPIK_MAN_PAGES ${CMAKE_SOURCE_DIR}/docs/*.1)

# Before anything is put in place, the directories this installation is
# about to create are added to install_dirs.txt beside CMake's install
# manifest: `make uninstall` removes them again, and no directory that was
# there before.
set(ROUTEPIK_INSTALL_DIRS "${CMAKE_INSTALL_BINDIR}"
    "${CMAKE_INSTALL_MANDIR}/man1" "${CMAKE_INSTALL_DOCDIR}")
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
install(FILES ${ROUTEPIK_MAN_PAGES}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
