#include "assoc/registry_seeding.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "openwith/association_file.h"
#include "testing/fake_registry.h"

namespace routepik {
namespace {

constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kMachine = RegistryRoot::kLocalMachine;

// A machine's environment and short names, as the test gives them.
RegistrySeedInput InputOf(FakeRegistry& registry) {
  RegistrySeedInput input;
  input.registry = &registry;
  input.variable = [](const std::string& name) -> std::optional<std::string> {
    const std::map<std::string, std::string> set = {
        {"SystemRoot", "C:\\windows"}, {"ProgramFiles", "C:\\Program Files"}};
    auto found = set.find(name);
    if (found == set.end()) return std::nullopt;
    return found->second;
  };
  input.short_path = [](const std::string& path) -> std::optional<std::string> {
    const std::map<std::string, std::string> known = {
        {"C:\\windows\\system32\\notepad.exe",
         "C:\\windows\\system32\\notepad.exe"},
        {"C:\\windows\\system32\\NOTEPAD.EXE",
         "C:\\windows\\system32\\NOTEPAD.EXE"},
        {"C:\\Program Files\\Internet Explorer\\iexplore.exe",
         "C:\\PROGRA~1\\INTERN~1\\iexplore.exe"},
        {"C:\\Program Files\\My View\\view.exe",
         "C:\\PROGRA~1\\MYVIEW~1\\view.exe"},
        {"C:\\odd dir\\x.exe", "C:\\odd dir\\x.exe"}};
    auto found = known.find(path);
    if (found == known.end()) return std::nullopt;
    return found->second;
  };
  return input;
}

// A command becomes an entry in three steps: the program as its short
// path, %1, %L and "%1" as the file's place, other %VAR% expanded; the
// launch script's signs are left out, with why.
TEST(RegistrySeedingTest, ACommandBecomesAnEntryOrIsLeftOutSayingWhy) {
  FakeRegistry registry;
  const RegistrySeedInput input = InputOf(registry);
  struct Case {
    const char* command;
    const char* program;  // nullptr: left out
    int code;
    const char* options;  // or the reason's start
  } const cases[] = {
      {"\"C:\\windows\\system32\\notepad.exe\" \"%1\"",
       "C:\\windows\\system32\\notepad.exe", NoPlacement, ""},
      {"%SystemRoot%\\system32\\NOTEPAD.EXE %1",
       "C:\\windows\\system32\\NOTEPAD.EXE", NoPlacement, ""},
      {"\"%ProgramFiles%\\My View\\view.exe\" /r %L",
       "C:\\PROGRA~1\\MYVIEW~1\\view.exe", OptionsBefore, "/r"},
      {"\"C:\\Program Files\\My View\\view.exe\" \"%1\" /x %*",
       "C:\\PROGRA~1\\MYVIEW~1\\view.exe", OptionsAfter, "/x"},
      // No %1: the file after its options.
      {"\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" -nohome",
       "C:\\PROGRA~1\\INTERN~1\\iexplore.exe", OptionsBefore, "-nohome"},
      {"notepad.exe %1", "notepad.exe", NoPlacement, ""},
      {"cmd /c type %1 | more", nullptr, 0,
       "the launch script would act on its |"},
      {"notepad.exe %1 & calc", nullptr, 0,
       "the launch script would act on its &"},
      {"notepad.exe ^%1", nullptr, 0, "the launch script would act on its ^"},
      {"view.exe %1 > out", nullptr, 0, "the launch script would act on its >"},
      {"%NOWHERE%\\v.exe %1", nullptr, 0,
       "it names %NOWHERE%, which is not set"},
      {"C:\\gone\\v.exe %1", nullptr, 0,
       "its program C:\\gone\\v.exe is not there"},
      {"\"C:\\odd dir\\x.exe\" %1", nullptr, 0,
       "its program C:\\odd dir\\x.exe has a blank"},
      {"v.exe -a %1 -b", nullptr, 0, "it has options on both sides"},
      {"v.exe %1 %1", nullptr, 0, "it names the file twice"},
      {"\"%1\" %*", nullptr, 0, "its program is %1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::string why;
    const std::optional<AssocEntry> entry =
        EntryOfRegistryCommand(c.command, input, &why);
    if (c.program == nullptr) {
      EXPECT_FALSE(entry.has_value());
      EXPECT_TRUE(why.starts_with(c.options)) << why;
      continue;
    }
    ASSERT_TRUE(entry.has_value()) << why;
    EXPECT_EQ(entry->program, c.program);
    EXPECT_EQ(entry->code, c.code);
    EXPECT_EQ(entry->options, c.options);
  }
}

// HKCU's classes before HKLM's: the ProgID's open command, then
// OpenWithProgids, then OpenWithList; a long extension under both its
// kinds.
TEST(RegistrySeedingTest, SeedsEachExtensionFromBothRootsInOrder) {
  FakeRegistry registry;
  const std::string c = "Software\\Classes\\";
  registry.SetValue(kMachine, c + ".txt", "", "txtfile");
  registry.SetValue(kMachine, c + "txtfile\\shell\\open\\command", "",
                    "\"C:\\windows\\system32\\notepad.exe\" \"%1\"");
  registry.SetValue(kMachine, c + ".txt\\OpenWithProgids", "viewfile", "");
  registry.SetValue(kMachine, c + "viewfile\\shell\\open\\command", "",
                    "\"C:\\Program Files\\My View\\view.exe\" /r \"%1\"");
  registry.SetValue(kMachine, c + ".txt\\OpenWithList\\notepad.exe", "", "");
  registry.SetValue(kUser, c + ".txt", "", "userfile");
  registry.SetValue(kUser, c + "userfile\\shell\\open\\command", "",
                    "pager.exe %1 | more");
  registry.SetValue(kMachine, c + ".jpeg", "", "jpegfile");
  registry.SetValue(kMachine, c + "jpegfile\\shell\\open\\command", "",
                    "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" "
                    "-nohome");
  const SeedResult seeded = SeedKindsFromRegistry(InputOf(registry));
  std::map<std::string, const SeededKind*> by_kind;
  for (const SeededKind& k : seeded.kinds) by_kind[k.kind] = &k;
  ASSERT_EQ(by_kind.size(), 3u);
  const SeededKind& txt = *by_kind.at("TXT");
  ASSERT_EQ(txt.entries.size(), 3u);
  EXPECT_EQ(txt.entries[0].program, "C:\\windows\\system32\\notepad.exe");
  EXPECT_EQ(txt.entries[1].program, "C:\\PROGRA~1\\MYVIEW~1\\view.exe");
  EXPECT_EQ(txt.entries[2].program, "notepad.exe");
  EXPECT_EQ(txt.sources, (std::vector<std::string>{
                             "registry", "OpenWithProgids", "OpenWithList"}));
  ASSERT_EQ(txt.left_out.size(), 1u);
  EXPECT_EQ(txt.left_out[0].command, "pager.exe %1 | more");
  for (const char* kind : {"PEG", "JPE"}) {
    ASSERT_TRUE(by_kind.count(kind)) << kind;
    EXPECT_EQ(by_kind.at(kind)->extensions, std::vector<std::string>{"jpeg"});
    ASSERT_EQ(by_kind.at(kind)->entries.size(), 1u);
    EXPECT_EQ(by_kind.at(kind)->entries[0].options, "-nohome");
  }
}

TEST(RegistrySeedingTest, ALongExtensionReachesTheKindsOfBothItsNames) {
  struct Case {
    const char* ext;
    std::vector<std::string> kinds;
  } const cases[] = {
      {"jpeg", {"PEG", "JPE"}},
      {"html", {"TML", "HTM"}},
      {"txt", {"TXT"}},
      {"c", {"C"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsKindsOfExtension(c.ext), c.kinds) << c.ext;
  }
}

}  // namespace
}  // namespace routepik
