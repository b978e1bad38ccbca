# Drives, the host file system and its errors, host paths, the DOS view of
# a directory with its short names, the one replacement of a file.
list(APPEND ROUTEPIK_SOURCES
  src/host/disk/directory_times.cc
  src/host/disk/dos_directory.cc
  src/host/disk/drive_map.cc
  src/host/disk/file_replacement.cc
  src/host/disk/runtime_directory.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/disk/directory_times_test.cc
  src/host/disk/dos_directory_test.cc
  src/host/disk/drive_map_test.cc
  src/host/disk/file_system_test.cc
  src/host/disk/runtime_directory_test.cc
)
if(NOT WIN32)
  list(APPEND ROUTEPIK_SOURCES
    src/host/disk/file_system_posix.cc
    src/host/disk/host_path_posix.cc
    src/host/disk/machine_drives_posix.cc
    src/host/disk/system_error_posix.cc
    src/host/disk/temporary_files_posix.cc
  )
  # The replacement's cases of links, signals and the file size limit are
  # POSIX's; those of every backend are in file_system_test.cc.
  list(APPEND ROUTEPIK_TESTS
    src/host/disk/file_replacement_test.cc
    src/host/disk/file_system_posix_test.cc
    src/host/disk/host_path_posix_test.cc
    src/host/disk/system_error_posix_test.cc
  )
else()
  list(APPEND ROUTEPIK_SOURCES
    src/host/disk/file_system_win32.cc
    src/host/disk/host_path_win32.cc
    src/host/disk/machine_drives_win32.cc
    src/host/disk/system_error_win32.cc
    src/host/disk/temporary_files_win32.cc
  )
  list(APPEND ROUTEPIK_TESTS
    src/host/disk/file_system_win32_test.cc
    src/host/disk/host_path_win32_test.cc
  )
endif()
