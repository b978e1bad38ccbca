# Drives, the host file system and its errors, host paths, the DOS view of
# a directory with its short names, the one replacement of a file.
list(APPEND ROUTEPIK_SOURCES
  src/host/disk/dos_directory.cc
  src/host/disk/drive_map.cc
  src/host/disk/file_replacement.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/disk/dos_directory_test.cc
  src/host/disk/drive_map_test.cc
  src/host/disk/file_replacement_test.cc
)
if(NOT WIN32)
  list(APPEND ROUTEPIK_SOURCES
    src/host/disk/file_system_posix.cc
    src/host/disk/host_path_posix.cc
    src/host/disk/system_error_posix.cc
    src/host/disk/temporary_files_posix.cc
  )
  list(APPEND ROUTEPIK_TESTS
    src/host/disk/host_path_posix_test.cc
    src/host/disk/system_error_posix_test.cc
  )
endif()
