// The programs the desktop's entries give a MIME type: the default the
// user chose (mimeapps.list) and the others that say they open it, as the
// machine's desktop library ranks them, honouring XDG_DATA_HOME,
// XDG_DATA_DIRS and XDG_CONFIG_HOME. routepik-assoc seeds kinds from them.
// A host without desktop entries (Windows, the tests' own unless they put
// a fake in) has no database and gives none.
#ifndef ROUTEPIK_HOST_DESKTOP_PROGRAMS_H_
#define ROUTEPIK_HOST_DESKTOP_PROGRAMS_H_

#include <string>
#include <vector>

namespace routepik {

struct DesktopProgram {
  // The entry's Exec line as written, field codes (%f, %U, ...) in place.
  std::string command;
  bool terminal = false;    // Terminal=true: it runs in a terminal
  bool is_default = false;  // the default for the type
};

class DesktopPrograms {
 public:
  virtual ~DesktopPrograms() = default;
  // The default first, when there is one, then the others; each once.
  virtual std::vector<DesktopProgram> ForType(const std::string& mime_type) = 0;
  // False when the host has no such database at all (Windows): then no
  // type has programs, and none is worth asking, which is not the same as
  // a type that no program on the machine opens.
  virtual bool HasDatabase() const { return true; }
};

// The desktop programs installed (InstallDesktopPrograms), or one that
// gives none and has no database.
DesktopPrograms& CurrentDesktopPrograms();
// nullptr puts the one that gives none back.
void InstallDesktopPrograms(DesktopPrograms* programs);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DESKTOP_PROGRAMS_H_
