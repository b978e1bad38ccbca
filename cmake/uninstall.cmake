# `make uninstall`: cmake -DBUILD_DIR=<release tree> -P cmake/uninstall.cmake
# Removes every file CMake's install manifest lists (under DESTDIR, as
# `make install` put them), then the directories the installations created
# (install_dirs.txt, see install.cmake) that are empty now, the deepest
# first.
if(NOT BUILD_DIR)
  message(FATAL_ERROR "BUILD_DIR is not set")
endif()
set(manifest "${BUILD_DIR}/install_manifest.txt")
set(record "${BUILD_DIR}/install_dirs.txt")
if(NOT EXISTS "${manifest}")
  message(STATUS "Nothing to uninstall: no ${manifest}")
  return()
endif()

file(STRINGS "${manifest}" files)
set(found 0)
foreach(file IN LISTS files)
  set(file "$ENV{DESTDIR}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    math(EXPR found "${found} + 1")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
if(files AND found EQUAL 0)
  # A DESTDIR other than the installation's: keep the record for the right
  # one.
  message(FATAL_ERROR "None of the installed files is in place under "
                      "DESTDIR '$ENV{DESTDIR}'")
endif()

if(EXISTS "${record}")
  file(STRINGS "${record}" dirs)
  # In reverse order a directory comes before its parent.
  list(SORT dirs)
  list(REVERSE dirs)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY "${dir}" AND NOT IS_SYMLINK "${dir}")
      file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
      list(FILTER left EXCLUDE REGEX "/\\.\\.?$")
      if(left)
        message(STATUS "Keeping ${dir}: it is not empty")
      else()
        message(STATUS "Removing ${dir}")
        file(REMOVE_RECURSE "${dir}")
      endif()
    endif()
  endforeach()
  file(REMOVE "${record}")
endif()
file(REMOVE "${manifest}")
