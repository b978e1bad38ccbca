# The host object of the platform and the system clock.
list(APPEND ROUTEPIK_SOURCES
  src/host/system/platform_host.cc
  src/host/system/system_clock.cc
)
list(APPEND ROUTEPIK_TESTS
  src/host/system/system_clock_test.cc
)
