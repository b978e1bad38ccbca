// The classes of the Windows registry, as routepik-assoc reads them to seed
// kinds and writes them for Explorer's verb: HKEY_CURRENT_USER's and
// HKEY_LOCAL_MACHINE's Software\Classes. Keys are written with backslashes
// below the root ("Software\\Classes\\.txt"); values are strings in UTF-8,
// an expandable one as written (its %VAR% in place). A host without a
// registry (POSIX, the tests' unless they put a fake in) has no classes.
#ifndef ROUTEPIK_HOST_REGISTRY_H_
#define ROUTEPIK_HOST_REGISTRY_H_

#include <optional>
#include <string>
#include <vector>

namespace routepik {

enum class RegistryRoot { kCurrentUser, kLocalMachine };

class Registry {
 public:
  virtual ~Registry() = default;
  // False on a host that has none: nothing is read or written.
  virtual bool HasRegistry() const = 0;
  virtual bool KeyExists(RegistryRoot root, const std::string& key) = 0;
  // A string value; "" names the key's default value. nullopt when the key
  // or the value is missing, or the value is no string.
  virtual std::optional<std::string> Value(RegistryRoot root,
                                           const std::string& key,
                                           const std::string& name) = 0;
  // The names of a key's values ("" for the default), and of its subkeys;
  // none for a missing key.
  virtual std::vector<std::string> ValueNames(RegistryRoot root,
                                              const std::string& key) = 0;
  virtual std::vector<std::string> SubKeys(RegistryRoot root,
                                           const std::string& key) = 0;
  // Sets a string value, making the key and those above it. 0, or a
  // negative HostError.
  virtual int SetValue(RegistryRoot root, const std::string& key,
                       const std::string& name, const std::string& value) = 0;
  // Removes a key that has no subkeys, with its values. 0 (also for a
  // key that is missing), or a negative HostError.
  virtual int DeleteKey(RegistryRoot root, const std::string& key) = 0;
};

// The registry installed (InstallRegistry), else the platform's: the
// machine's on Windows, one that has none elsewhere.
Registry& CurrentRegistry();
// nullptr puts the platform's back.
void InstallRegistry(Registry* registry);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_REGISTRY_H_
