# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the -posix
# thread model, which std::thread and std::mutex need):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Test programs run through wine (CMAKE_CROSSCOMPILING_EMULATOR) when it is
# installed, so that ctest runs them on this machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ROUTEPIK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ROUTEPIK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROUTEPIK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ROUTEPIK_MINGW_PREFIX}-windres)

# Libraries and headers only from the cross tree; programs from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ROUTEPIK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ROUTEPIK_WINE NAMES wine wine64)
if(ROUTEPIK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ROUTEPIK_WINE})
endif()
