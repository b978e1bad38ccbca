# `make install`: the four programs and their manual pages.
include(GNUInstallDirs)
install(TARGETS routepik dosshell fm-open routepik-assoc
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/routepik.1
              ${CMAKE_SOURCE_DIR}/docs/routepik-assoc.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
