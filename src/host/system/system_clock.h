// src/host/system/ builds the host object of the platform (host/host.h)
// from the pieces of host/disk/, host/process/ and host/terminal/, and
// holds the system clock.
//
// The machine's own clocks: the monotonic one and the local time.
#ifndef ROUTEPIK_HOST_SYSTEM_SYSTEM_CLOCK_H_
#define ROUTEPIK_HOST_SYSTEM_SYSTEM_CLOCK_H_

#include "host/clock.h"

namespace routepik {

Clock& SystemClock();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_SYSTEM_SYSTEM_CLOCK_H_
