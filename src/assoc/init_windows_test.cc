#include "assoc/init_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_out.h"
#include "testing/fake_registry.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

constexpr char kVerb[] = "Software\\Classes\\*\\shell\\routepik";
constexpr char kCommand[] = "Software\\Classes\\*\\shell\\routepik\\command";

// Explorer's verb put in place and taken back, over a registry that may
// hold a verb key of the user's under the same name: the user's keys and
// values are never written over, and undo gives the registry back as it
// was.
TEST(ExplorerVerbTest, AVerbKeyOfTheUsersIsLeftAndUndoGivesTheRegistryBack) {
  struct Case {
    const char* what;
    // The user's values before init: the verb's and its command's
    // default; nullptr for none, "-" for a key without one.
    const char* verb;
    const char* command;
    bool left;
  } cases[] = {
      {"no verb before", nullptr, nullptr, false},
      {"the user's verb", "View it", "C:\\VIEW.EXE %1", true},
      {"the user's empty key", "-", nullptr, true},
      {"the user's command without a name", nullptr, "C:\\VIEW.EXE %1", true},
  };
  for (const Case& c : cases) {
    TestHost host;
    FakeRegistry registry;
    registry.SetValue(RegistryRoot::kCurrentUser, "Software\\Classes\\.txt", "",
                      "txtfile");
    auto plant = [&](const char* key, const char* value) {
      if (value == nullptr) return;
      if (std::string(value) != "-") {
        registry.SetValue(RegistryRoot::kCurrentUser, key, "", value);
        return;
      }
      // A key without values: made with one below it, which goes.
      const std::string below = std::string(key) + "\\x";
      registry.SetValue(RegistryRoot::kCurrentUser, below, "", "");
      registry.DeleteKey(RegistryRoot::kCurrentUser, below);
    };
    plant(kVerb, c.verb);
    plant(kCommand, c.command);
    const auto keys_before = registry.keys();
    const auto values_before = registry.values();

    const std::string path = host.drive_root() + "/manifest";
    InitManifest manifest = InitManifest::Load(path);
    StringOut out;
    const bool changed = PutExplorerVerb(&manifest, path, false, out);
    EXPECT_EQ(changed, !c.left) << c.what << ": " << out.str();
    EXPECT_EQ(out.str().find("left as it is") != std::string::npos, c.left)
        << c.what << ": " << out.str();
    if (c.left) {
      EXPECT_EQ(registry.keys(), keys_before) << c.what;
      EXPECT_EQ(registry.values(), values_before) << c.what;
    } else {
      EXPECT_EQ(registry.Value(RegistryRoot::kCurrentUser, kCommand, ""),
                ExplorerVerbCommand());
      EXPECT_EQ(registry.Value(RegistryRoot::kCurrentUser, kVerb, ""),
                std::string("Open with routepik"));
    }
    // A second init finds it as it was left.
    StringOut again;
    EXPECT_FALSE(PutExplorerVerb(&manifest, path, false, again))
        << c.what << ": " << again.str();

    StringOut undo_out;
    std::vector<std::string> kept;
    UndoRegistryItems(InitManifest::Load(path), undo_out, &kept);
    EXPECT_EQ(registry.keys(), keys_before) << c.what << ": " << undo_out.str();
    EXPECT_EQ(registry.values(), values_before) << c.what;
    EXPECT_TRUE(kept.empty()) << c.what << ": " << kept.front();
  }
}

}  // namespace
}  // namespace routepik
