# Finding and starting programs.
list(APPEND ROUTEPIK_SOURCES
  src/host/process/process.cc
  src/host/process/program_search.cc
)
