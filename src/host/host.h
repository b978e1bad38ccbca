// src/host/ holds, in its top-level headers, the interfaces of the machine
// the programs run on; the platform files behind them stand in
// host/terminal/, host/disk/ and host/process/, and host/system/ builds
// them into the host object of the platform. The rooms above reach the
// machine only through these headers.
//
// The host: one object that a main installs once, holding every piece of
// the machine the programs reach (the file system, the starting of
// programs, the clock, the choice of display and the endings), as leveldb's
// Env. Tests install their own (testing/test_host.h).
#ifndef ROUTEPIK_HOST_HOST_H_
#define ROUTEPIK_HOST_HOST_H_

#include <memory>
#include <string>
#include <vector>

namespace routepik {

class Clock;
class Display;
class FileSystem;
class ProcessStarter;

class Host {
 public:
  virtual ~Host() = default;
  virtual FileSystem& file_system() = 0;
  virtual ProcessStarter& process_starter() = 0;
  virtual Clock& clock() = 0;
  // The display for this process, or nullptr with a one-line reason in
  // *error when the terminal cannot be addressed.
  virtual std::unique_ptr<Display> OpenDisplay(std::string* error) = 0;
};

// The program's arguments after its name, in UTF-8: argv as it is on
// POSIX; on Windows the console's wide command line, split by the C
// runtime's rules (argv there is in the ANSI code page, which cannot hold
// every name).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Installs the host every piece is reached through, and the endings
// (endings.h); nullptr puts the platform's own host back.
void InstallHost(Host* host);
// The installed host, or the platform's own when none is.
Host& CurrentHost();
// The host of the platform the program was built for.
Host& PlatformHost();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_HOST_H_
