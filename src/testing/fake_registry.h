// A registry given by a test: installed while the object lives
// (host/registry.h), the platform's put back at its end. Keys are
// compared whatever their case, as Windows does.
#ifndef ROUTEPIK_TESTING_FAKE_REGISTRY_H_
#define ROUTEPIK_TESTING_FAKE_REGISTRY_H_

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/registry.h"

namespace routepik {

class FakeRegistry : public Registry {
 public:
  explicit FakeRegistry(bool with_registry = true)
      : has_registry(with_registry) {
    InstallRegistry(this);
  }
  ~FakeRegistry() override { InstallRegistry(nullptr); }
  FakeRegistry(const FakeRegistry&) = delete;
  FakeRegistry& operator=(const FakeRegistry&) = delete;

  bool HasRegistry() const override { return has_registry; }
  bool KeyExists(RegistryRoot root, const std::string& key) override {
    return keys_.count({root, Lower(key)}) > 0;
  }
  std::optional<std::string> Value(RegistryRoot root, const std::string& key,
                                   const std::string& name) override {
    auto found = values_.find({root, Lower(key)});
    if (found == values_.end()) return std::nullopt;
    for (const auto& [n, v] : found->second) {
      if (Lower(n) == Lower(name)) return v;
    }
    return std::nullopt;
  }
  std::vector<std::string> ValueNames(RegistryRoot root,
                                      const std::string& key) override {
    std::vector<std::string> names;
    auto found = values_.find({root, Lower(key)});
    if (found == values_.end()) return names;
    for (const auto& [n, v] : found->second) names.push_back(n);
    return names;
  }
  std::vector<std::string> SubKeys(RegistryRoot root,
                                   const std::string& key) override {
    std::vector<std::string> subkeys;
    const std::string prefix = Lower(key) + "\\";
    for (const auto& [r, k] : keys_) {
      if (r != root || !k.starts_with(prefix)) continue;
      const std::string rest = k.substr(prefix.size());
      if (rest.find('\\') == std::string::npos) subkeys.push_back(rest);
    }
    return subkeys;
  }
  int SetValue(RegistryRoot root, const std::string& key,
               const std::string& name, const std::string& value) override {
    for (std::string k = Lower(key);; k = k.substr(0, k.rfind('\\'))) {
      keys_.insert({root, k});
      if (k.find('\\') == std::string::npos) break;
    }
    auto& values = values_[{root, Lower(key)}];
    for (auto& [n, v] : values) {
      if (Lower(n) == Lower(name)) {
        v = value;
        return 0;
      }
    }
    values.emplace_back(name, value);
    return 0;
  }
  int DeleteKey(RegistryRoot root, const std::string& key) override {
    if (!SubKeys(root, key).empty()) return -1;
    keys_.erase({root, Lower(key)});
    values_.erase({root, Lower(key)});
    return 0;
  }
  // Every key of a root, lower case, for comparing a registry before and
  // after.
  std::set<std::pair<RegistryRoot, std::string>> keys() const { return keys_; }
  // Every key's values, as set.
  std::map<std::pair<RegistryRoot, std::string>,
           std::vector<std::pair<std::string, std::string>>>
  values() const {
    return values_;
  }

  // False stands for a host without one (POSIX): init works as there.
  bool has_registry = true;

 private:
  static std::string Lower(std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  }
  std::set<std::pair<RegistryRoot, std::string>> keys_;
  std::map<std::pair<RegistryRoot, std::string>,
           std::vector<std::pair<std::string, std::string>>>
      values_;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_FAKE_REGISTRY_H_
