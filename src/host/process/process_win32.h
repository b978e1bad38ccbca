// src/host/process/ starts programs, with plain words and never through a
// shell (finding them by their DOS names is the interpreter's,
// shell/program_search.h), and holds the endings. It uses only base/ and
// the host's interfaces.
//
// Starting programs on Windows: CreateProcessW with the caller's
// environment, working directory and console. The command line is the
// program's path and its arguments, each quoted by the C runtime's rules
// (CommandLineOfArguments), or, for a request whose tail is handed on as
// it is, the path and that tail. While a program runs, a console control
// event (Ctrl+C, Ctrl+Break, the window closed) reaches it as well as this
// process, which waits for it to end before its own ending runs, as a DOS
// program's Ctrl+C does not end its parent.
#ifndef ROUTEPIK_HOST_PROCESS_PROCESS_WIN32_H_
#define ROUTEPIK_HOST_PROCESS_PROCESS_WIN32_H_

#include <string>
#include <string_view>
#include <vector>

#include "host/process.h"

namespace routepik {

// One argument as the C runtime's parser (and CommandLineToArgvW) reads it
// back: as it is when it holds no blank, tab, newline or quote and is not
// empty; else in quotes, each quote after its backslashes doubled and
// escaped, the backslashes before the closing quote doubled.
std::string QuotedArgument(std::string_view argument);
// The command line of a request: the program, then its arguments.
std::string CommandLineOf(const ProcessRequest& request);

class Win32ProcessStarter : public ProcessStarter {
 public:
  ProcessResult Run(const ProcessRequest& request) override;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_PROCESS_PROCESS_WIN32_H_
