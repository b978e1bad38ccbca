// What the standard streams are connected to, for a command-line program
// that writes for people or for scripts alike.
#ifndef ROUTEPIK_HOST_STANDARD_STREAMS_H_
#define ROUTEPIK_HOST_STANDARD_STREAMS_H_

namespace routepik {

// Whether standard input is a terminal (a console), where a person types.
bool StandardInputIsTerminal();

// The width in columns of the terminal that standard output is; 0 when it
// is no terminal (a pipe, a file), whose lines are never cut.
int StandardOutputColumns();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_STANDARD_STREAMS_H_
