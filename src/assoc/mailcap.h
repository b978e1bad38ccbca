// Mailcap files (RFC 1524): one entry a line, "type; command; field; ...",
// a backslash before a line end continuing the line and "\;" a semicolon
// inside a field; "#" starts a comment line.
#ifndef ROUTEPIK_ASSOC_MAILCAP_H_
#define ROUTEPIK_ASSOC_MAILCAP_H_

#include <string>
#include <string_view>
#include <vector>

namespace routepik {

struct MailcapEntry {
  std::string type;     // lower case; "text" stands for "text/*"
  std::string command;  // the view command as written, escapes undone
  bool needs_terminal = false;
  bool copious_output = false;
  bool has_test = false;  // a test= field: a shell command decides
};

// The entries of a mailcap text, in its order; lines without a type and a
// command, and lines holding a NUL byte, are passed over.
std::vector<MailcapEntry> ReadMailcap(std::string_view text);

// Whether a mailcap type ("text/plain", "text/*", "text") matches a MIME
// type; case is not told apart.
bool MailcapTypeMatches(std::string_view pattern, std::string_view type);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_MAILCAP_H_
