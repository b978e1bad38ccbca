# Drives, the host file system and its errors, file patterns, the DOS view
# of a directory with its short names.
list(APPEND ROUTEPIK_SOURCES
  src/host/disk/dos_directory.cc
  src/host/disk/drive_map.cc
  src/host/disk/file_replacement.cc
  src/host/disk/host_path_posix.cc
  src/host/disk/posix_file_system.cc
  src/host/disk/posix_errors.cc
  src/host/disk/temporary_files.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/disk/dos_directory_test.cc
  src/host/disk/drive_map_test.cc
  src/host/disk/file_replacement_test.cc
  src/host/disk/host_path_posix_test.cc
  src/host/disk/posix_errors_test.cc
)
