#include "assoc/init_command.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "assoc/fm_recipe.h"
#include "assoc/host_text_file.h"
#include "assoc/init_manifest.h"
#include "assoc/init_undo.h"
#include "assoc/init_windows.h"
#include "assoc/kind_file.h"
#include "assoc/machine_seed_input.h"
#include "assoc/mailcap.h"
#include "assoc/mime_types.h"
#include "assoc/registry_seeding.h"
#include "assoc/terminal_text.h"
#include "assoc/wiring.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "base/dos_chars.h"
#include "base/failure.h"
#include "base/text_lines.h"
#include "base/text_out.h"
#include "console/disk_file.h"
#include "console/dos_name.h"
#include "console/text_file.h"
#include "fmopen/fm_open.h"
#include "fmopen/helper_settings.h"
#include "host/desktop_programs.h"
#include "host/drive_map.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"
#include "install/installer.h"
#include "openwith/association_file.h"
#include "openwith/association_lock.h"

namespace routepik {
namespace {

constexpr char kDrivesName[] = "ROUTEPIK_DRIVES";
constexpr char kFmDirName[] = "ROUTEPIK_FMDIR";
constexpr char kInstDirName[] = "ROUTEPIK_INSTDIR";
// Letters tried for the drive of init's directories, R (routepik) first.
constexpr char kDriveLetters[] = "RSTUVWXYZDEFGHIJKLMNOPQ";

// A refusal of init, with what to say.
struct InitRefusal {
  std::string message;
};

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string Utf8(const std::string& cp437) { return Cp437ToUtf8(cp437); }

// The routepik program to install: the one beside this program, else the
// one on PATH.
std::optional<std::string> RoutepikToInstall() {
  std::string self;
  if (CurrentFileSystem().ResolveLinks(RunningProgramPath(), &self) == 0) {
    // routepik.exe on Windows.
    for (const char* name : {"routepik", "routepik.exe"}) {
      const std::string beside = JoinHostPath(HostDirectoryOf(self), name);
      if (IsInstalledProgram(beside)) return beside;
    }
  }
  return FindProgramOnPath("routepik");
}

std::string SettingOf(
    const std::vector<std::pair<std::string, std::string>>& settings,
    const std::string& name) {
  for (const auto& [n, v] : settings) {
    if (n == name) return v;
  }
  return "";
}

bool IsSet(const std::vector<std::pair<std::string, std::string>>& settings,
           const std::string& name) {
  return std::any_of(settings.begin(), settings.end(),
                     [&](const auto& s) { return s.first == name; });
}

// One run of init: what it finds, what it writes, what it says.
class Init {
 public:
  explicit Init(CommandContext& c)
      : c_(c),
        a_(c.args()),
        out_(c.out()),
        dry_(c.args().dry_run),
        detail_(c.args().verbose || c.args().dry_run ? c.out() : discarded_) {}

  int Run();
  // What is at work, for a failure's message.
  const std::string& step() const { return step_; }

 private:
  void FindPlaces();
  void ChooseDrive();
  void ChooseWindowsDrives();
  void MakeData();
  void MakeDirectories(const std::string& host);
  void Install();
  void WriteSettings();
  void Seed();
  // Dry runs say which types share a kind.
  void PrintSharing(const SeededKind& k);
  void RemoveEarlierHookCopies();
  void PutRecipe(const FileManagerRecipe& recipe);
  // Appends an item to the manifest before the thing is made, unless the
  // manifest holds it as it is.
  void Note(const ManifestItem& item);
  // Says why a file is left as it is, and what to do; init then ends
  // with 1.
  void LeaveAsItIs(const std::string& host, const std::string& why,
                   const std::string& remedy);
  std::string Verb(const char* done) const {
    return dry_ ? std::string("would ") + done : std::string(done);
  }

  CommandContext& c_;
  const Arguments& a_;
  TextOut& out_;
  const bool dry_;
  // The lists --verbose (and --dry-run) print; discarded otherwise.
  DiscardOut discarded_;
  TextOut& detail_;
  int changes_ = 0;
  int left_as_they_are_ = 0;
  InitManifest manifest_;
  std::string manifest_path_;
  std::string data_;
  std::string install_host_, fm_host_;
  std::string install_dos_, fm_dos_;
  std::string settings_path_;
  char letter_ = 0;
  std::string drive_map_;  // the settings file's, with init's drive
  std::string hook_;
  // The extensions seeded, which mc's recipe lists.
  std::string step_;
};

void Init::Note(const ManifestItem& item) {
  if (dry_) return;
  const ManifestItem* had =
      item.what == kSettingChanged
          ? manifest_.FindSetting(SettingChangeOfTag(item.tag)->name, item.path)
          : manifest_.Find(item.what, item.path);
  if (had != nullptr && *had == item) return;
  manifest_.Append(item, manifest_path_);
}

void Init::LeaveAsItIs(const std::string& host, const std::string& why,
                       const std::string& remedy) {
  ++left_as_they_are_;
  c_.err() << "routepik-assoc: " << QuotedName(host)
           << ": left as it is: " << why << ": " << remedy
           << ", then run routepik-assoc init again\n";
}

void Init::FindPlaces() {
  data_ = InitDataDirectory();
  manifest_path_ = InitManifestPath();
  settings_path_ = HelperSettingsPath();
  if (data_.empty() || settings_path_.empty()) {
    throw InitRefusal{
        "neither XDG_DATA_HOME and XDG_CONFIG_HOME, LOCALAPPDATA and "
        "APPDATA, nor HOME is set: no place for routepik's files"};
  }
  install_host_ =
      a_.dir ? AbsoluteHostPath(*a_.dir) : JoinHostPath(data_, "install");
  fm_host_ = a_.fmdir ? AbsoluteHostPath(*a_.fmdir) : JoinHostPath(data_, "fm");
  if (install_host_ == fm_host_) {
    throw InitRefusal{
        "the install directory and the file-manager directory "
        "must differ"};
  }
}

void Init::ChooseWindowsDrives() {
  // The machine's own letters reach every directory, by its short path.
  const auto settings =
      ParseHelperSettings(ReadHostText(settings_path_).value_or(""));
  drive_map_ = SettingOf(settings, kDrivesName);
  if (drive_map_.empty()) drive_map_ = WindowsDriveMap();
  SetDriveMap(
      MergedDriveMap(drive_map_, GetEnvironment(kDrivesName).value_or("")));
  auto dos_of = [&](const std::string& host, const char* what) {
    std::optional<std::string> dos = WindowsDosPathOf(host);
    if (!dos) {
      throw InitRefusal{std::string("the ") + what + " " + QuotedName(host) +
                        " has a part DOS cannot spell and its volume keeps no "
                        "short name for it: name directories DOS can spell "
                        "with --dir and --fmdir"};
    }
    return *dos;
  };
  install_dos_ = dos_of(install_host_, "install directory");
  fm_dos_ = dos_of(fm_host_, "file-manager directory");
  letter_ = install_dos_[0];
  hook_ = HookScriptText(fm_dos_, install_dos_);
}

void Init::ChooseDrive() {
  if (InitOnWindows()) {
    ChooseWindowsDrives();
    return;
  }
  const std::string settings_text = ReadHostText(settings_path_).value_or("");
  const auto settings = ParseHelperSettings(settings_text);
  std::string file_map = SettingOf(settings, kDrivesName);
  for (const DriveMapping& d : Drives()) {
    if (d.root == data_) letter_ = d.letter;
  }
  if (letter_ == 0) {
    for (const char* l = kDriveLetters; *l != '\0' && letter_ == 0; ++l) {
      if (!DriveRoot(*l)) letter_ = *l;
    }
  }
  if (letter_ == 0) throw InitRefusal{"every drive letter is taken"};
  const std::string own = std::string(1, letter_) + "=" + data_;
  if (file_map.empty()) {
    file_map = GetEnvironment(kDrivesName).value_or("");
    if (file_map.empty()) file_map = "C=/";
  }
  drive_map_ = MergedDriveMap(file_map, own);
  const std::string merged =
      MergedDriveMap(GetEnvironment(kDrivesName).value_or(drive_map_), own);
  SetEnvironment(kDrivesName, merged);
  SetDriveMap(merged);
  auto dos_of = [&](const std::string& host, const char* what) {
    std::optional<std::string> dos = PlainDosPathOf(host);
    if (!dos) {
      throw InitRefusal{
          std::string("the ") + what + " " + QuotedName(host) +
          " has no DOS path without short names (a hidden part, a blank, or "
          "a character DOS cannot spell), or is a drive's root: choose "
          "another"};
    }
    return *dos;
  };
  install_dos_ = dos_of(install_host_, "install directory");
  fm_dos_ = dos_of(fm_host_, "file-manager directory");
  hook_ = HookScriptText(fm_dos_, install_dos_);
}

void Init::MakeData() {
  if (HostDirectoryExists(data_)) return;
  detail_ << "  " << Verb("make") << " " << QuotedName(data_) << "\n";
  ++changes_;
  if (!dry_) MakeDataDirectory(data_, &manifest_);
}

void Init::MakeDirectories(const std::string& host) {
  std::vector<std::string> missing;
  for (std::string dir = host;
       !HostDirectoryExists(dir) && HostDirectoryOf(dir) != dir;
       dir = HostDirectoryOf(dir)) {
    missing.insert(missing.begin(), dir);
  }
  if (missing.empty()) return;
  detail_ << "  " << Verb("make") << " " << QuotedName(host) << "\n";
  ++changes_;
  if (dry_) return;
  for (const std::string& dir : missing) {
    Note({kMadeDirectory, "-", dir});
    const int rc = CurrentFileSystem().MakeDirectory(dir);
    if (rc < 0 && !HostDirectoryExists(dir)) {
      RaiseHostError(rc, MissingName::kDirectory);
    }
  }
}

void Init::Install() {
  out_ << "Directories";
  if (!InitOnWindows()) {
    out_ << " (drive " << letter_ << ": is " << QuotedName(data_) << ")";
  }
  out_ << ":\n"
       << "  install directory       " << ShownText(install_dos_) << "  "
       << QuotedName(install_host_) << "\n"
       << "  file-manager directory  " << ShownText(fm_dos_) << "  "
       << QuotedName(fm_host_) << "\n";
  MakeData();
  MakeDirectories(install_host_);
  MakeDirectories(fm_host_);
  Note({kInitPlace, "install", install_host_});
  Note({kInitPlace, "fm", fm_host_});
  const std::optional<std::string> source = RoutepikToInstall();
  if (!source) {
    throw InitRefusal{
        "routepik is neither beside routepik-assoc nor on PATH: "
        "install it first (make install)"};
  }
  const std::optional<std::string> program = ReadHostText(*source);
  if (!program) throw InitRefusal{"cannot read " + QuotedName(*source)};
  const std::string exe_dos = install_dos_ + "\\ROUTEPIK.EXE";
  const std::string exe_host = dry_ && !HostDirectoryExists(install_host_)
                                   ? JoinHostPath(install_host_, "ROUTEPIK.EXE")
                                   : HostFileIn(install_dos_, "ROUTEPIK.EXE");
  const std::optional<std::string> installed = ReadHostText(exe_host);
  if (!installed || *installed != *program) {
    detail_ << "  " << Verb(installed ? "replace" : "copy") << " "
            << QuotedName(*source) << " as " << ShownText(exe_dos) << "\n";
    ++changes_;
    if (!dry_) {
      if (!installed || manifest_.Find(kMadeFile, exe_host) != nullptr) {
        Note({kMadeFile, ContentHash(*program), exe_host});
      }
      CopyProgramFile(exe_dos, *source);
    }
  }
  const std::string hook_host = dry_ && !HostDirectoryExists(install_host_)
                                    ? JoinHostPath(install_host_, "EXT.BAT")
                                    : HostFileIn(install_dos_, "EXT.BAT");
  const std::optional<std::string> had = ReadHostText(hook_host);
  if (!had || *had != hook_) {
    detail_ << "  " << Verb(had ? "replace" : "write") << " the hook script "
            << ShownText(install_dos_ + "\\EXT.BAT") << "\n";
    ++changes_;
    if (!dry_) {
      if (!had || manifest_.Find(kMadeFile, hook_host) != nullptr) {
        Note({kMadeFile, ContentHash(hook_), hook_host});
      }
      WriteHookScript(fm_dos_, install_dos_);
    }
  }
}

void Init::WriteSettings() {
  out_ << "Settings of fm-open and routepik-assoc: "
       << QuotedName(settings_path_) << "\n";
  const HostTextToChange file = ReadHostTextToChange(settings_path_);
  if (!file.text) {
    LeaveAsItIs(settings_path_, file.why, file.remedy);
    return;
  }
  const auto settings = ParseHelperSettings(*file.text);
  const std::pair<const char*, std::string> wanted[] = {
      {kDrivesName, drive_map_},
      {kFmDirName, Utf8(fm_dos_)},
      {kInstDirName, Utf8(install_dos_)},
  };
  std::vector<std::pair<std::string, std::string>> changed;
  for (const auto& [name, value] : wanted) {
    if (!IsSet(settings, name) || SettingOf(settings, name) != value) {
      changed.emplace_back(name, value);
    }
  }
  if (changed.empty()) return;
  detail_ << "  " << Verb(file.exists ? "change" : "write") << " the settings "
          << QuotedName(settings_path_) << "\n";
  ++changes_;
  if (dry_) return;
  // An earlier version noted a settings file it made by its hash.
  const bool made = !file.exists ||
                    manifest_.Find(kMadeSettings, settings_path_) != nullptr ||
                    manifest_.Find(kMadeFile, settings_path_) != nullptr;
  if (manifest_.Find(kMadeFile, settings_path_) != nullptr) {
    Note({kGone, "-", settings_path_});
  }
  if (!file.exists) MakeDirectories(HostDirectoryOf(settings_path_));
  if (made) Note({kMadeSettings, "-", settings_path_});
  std::string text = *file.text;
  for (const auto& [name, value] : changed) {
    // The value before init first set it, however often init set it since.
    std::optional<std::string> earlier;
    if (const ManifestItem* had = manifest_.FindSetting(name, settings_path_)) {
      earlier = SettingChangeOfTag(had->tag)->earlier;
    } else if (!made && IsSet(settings, name)) {
      earlier = SettingOf(settings, name);
    }
    Note({kSettingChanged,
          SettingChangeTag({name, ContentHash(value), earlier}),
          settings_path_});
    text = WithSetting(text, name, value);
  }
  WriteHostText(settings_path_, text);
}

// fm-open runs the install directory's EXT.BAT for an extension without a
// batch file of its own, so init writes no copies of it: a copy named
// after an extension is a batch file that the interpreter finds before
// the program of that name (SH.BAT before sh). Those an earlier version
// of init (or of add) made, and that are unchanged since, go.
void Init::RemoveEarlierHookCopies() {
  std::vector<std::string> copies;
  for (const ManifestItem& item : manifest_.items()) {
    if (item.what != kMadeFile || HostDirectoryOf(item.path) != fm_host_ ||
        !item.path.ends_with(".BAT")) {
      continue;
    }
    const std::optional<std::string> text = ReadHostText(item.path);
    if (text && ContentHash(*text) == item.tag) copies.push_back(item.path);
  }
  if (copies.empty()) return;
  out_ << "Copies of the hook script an earlier init made in "
       << ShownText(fm_dos_) << ": " << copies.size()
       << (dry_ ? ", would be removed" : ", removed") << " (fm-open runs "
       << ShownText(install_dos_)
       << "\\EXT.BAT for every extension without a batch file)\n";
  ++changes_;
  if (dry_) return;
  for (const std::string& copy : copies) {
    const int rc = CurrentFileSystem().Unlink(copy);
    if (rc < 0) RaiseHostError(rc);
    Note({kGone, "-", copy});
  }
}

void Init::PrintSharing(const SeededKind& k) {
  const std::string sharing = SharingOfKind(k);
  if (!sharing.empty()) {
    detail_ << "      " << ShownText(k.kind + ".DAT")
            << " is shared, the commoner first: " << sharing << "\n";
  }
}

void Init::Seed() {
  // The MIME database gives each extension its type and the desktop
  // entries its programs; where the host has none, mailcap alone cannot
  // name a kind.
  const bool windows = InitOnWindows();
  if (!windows && !CurrentDesktopPrograms().HasDatabase()) {
    out_ << "No kinds seeded: the programs of a file type come from the XDG "
            "MIME database and desktop entries, which this system does not "
            "have; teach each kind at its first open, or routepik-assoc add "
            "it\n";
    return;
  }
  std::optional<std::set<std::string>> only;
  if (a_.only) {
    only.emplace();
    for (std::string ext : SplitNonEmpty(*a_.only, ',')) {
      if (ext.starts_with(".")) ext.erase(0, 1);
      if (!ext.empty()) only->insert(LowerAscii(ext));
    }
  }
  const char* const from = windows ? "registry" : "mailcap and desktop entries";
  SeedResult seeded;
  if (windows) {
    RegistrySeedInput input = MachineRegistrySeedInput();
    input.only = only;
    seeded = SeedKindsFromRegistry(input);
  } else {
    SeedInput input = MachineSeedInput();
    input.only = only;
    seeded = SeedKinds(input);
  }
  int kinds = 0;
  for (const SeededKind& k : seeded.kinds) kinds += k.entries.empty() ? 0 : 1;
  detail_ << "Kinds seeded from this machine's " << from << " (" << kinds
          << "):\n";
  int in_place = 0, written = 0, kept = 0;
  for (const SeededKind& k : seeded.kinds) {
    if (k.entries.empty()) {
      if (dry_) {
        detail_ << "  " << ShownText(k.kind) << "  (" << TypesOfKind(k)
                << "): nothing to seed\n";
        PrintSharing(k);
        for (const LeftOut& l : k.left_out) {
          detail_ << "      left out: " << QuotedName(l.command) << " ("
                  << l.source << "): " << l.why << "\n";
        }
      }
      continue;
    }
    std::string exts;
    for (const std::string& ext : k.extensions) exts += " ." + ext;
    const std::string path = AssociationFileName(install_dos_, k.kind);
    // Whether it exists, as routepik finds it; its entries are not read.
    const std::string dat_host = HostDirectoryExists(install_host_)
                                     ? HostFileIn(install_dos_, k.kind + ".DAT")
                                     : "";
    const bool exists = !dat_host.empty() && HostEntryExists(dat_host);
    const ManifestItem* made =
        exists ? manifest_.Find(kMadeFile, dat_host) : nullptr;
    const std::optional<std::string> dat_text =
        made != nullptr ? ReadHostText(dat_host) : std::nullopt;
    if (made != nullptr && dat_text && ContentHash(*dat_text) == made->tag) {
      ++in_place;
    } else if (exists) {
      ++kept;
      detail_ << "  " << ShownText(k.kind) << " " << exts << "  ("
              << TypesOfKind(k) << "): " << ShownText(k.kind + ".DAT")
              << " is there already (taught or edited): kept as it is\n";
    } else {
      detail_ << "  " << ShownText(k.kind) << " " << exts << "  ("
              << TypesOfKind(k) << ")";
      detail_ << (dry_ ? ": would write " : ": ") << ShownText(k.kind)
              << ".DAT\n";
      std::vector<std::string> lines;
      for (size_t i = 0; i < k.entries.size(); ++i) {
        const AssocEntry& e = k.entries[i];
        detail_ << "      " << LetterOf(static_cast<int>(i) + 1) << ") "
                << ShownText(e.program) << "  " << PlacementWord(e.code);
        if (!e.options.empty()) detail_ << "  " << ShownText(e.options);
        detail_ << "  (" << k.sources[i] << ")\n";
        lines.push_back(EntryLine(e));
      }
      ++changes_;
      ++written;
      if (!dry_) {
        AssociationLock lock(path);
        // A routepik that taught the kind meanwhile wrote the user's file.
        const std::string host = HostFileIn(install_dos_, k.kind + ".DAT");
        if (!HostEntryExists(host)) {
          std::string text;
          for (const std::string& line : lines) text += line + "\r\n";
          Note({kMadeFile, ContentHash(text), host});
          ReplaceKindFile(path, lines);
        } else {
          --written;
          ++kept;
        }
      }
    }
    if (dry_) {
      PrintSharing(k);
      for (const LeftOut& l : k.left_out) {
        detail_ << "      left out: " << QuotedName(l.command) << " ("
                << l.source << "): " << l.why << "\n";
      }
    }
  }
  if (in_place > 0) {
    detail_ << "  " << in_place << (in_place == 1 ? " kind" : " kinds")
            << " as init wrote them before\n";
  }
  if (dry_) {
    for (const SkippedExtension& s : seeded.skipped) {
      detail_ << "  not seeded: ." << s.extension << ": " << s.why << "\n";
    }
  }
  if (&detail_ == &discarded_) {
    out_ << "Kinds seeded from this machine's " << from << ": " << kinds << " ("
         << written << " written now, " << in_place
         << " as init wrote them before, " << kept
         << " kept as they are, taught or edited; routepik-assoc init "
            "--verbose lists them)\n";
  }
}

void Init::PutRecipe(const FileManagerRecipe& recipe) {
  if (!recipe.shell_lines.empty()) {
    out_ << recipe.name << ": no file of " << recipe.name
         << "'s to change; add these lines to your shell's start-up file "
            "(~/.bashrc, say) and start a new shell:\n";
    for (const char* line : recipe.shell_lines) out_ << line << "\n";
    return;
  }
  const std::string file = RecipeFilePath(recipe);
  if (file.empty()) {
    throw InitRefusal{std::string("no place for the configuration of ") +
                      recipe.name};
  }
  const HostTextToChange had = ReadHostTextToChange(file);
  if (!had.text) {
    LeaveAsItIs(file, had.why, had.remedy);
    return;
  }
  if (MarkersIn(*had.text) == RecipeMarkers::kBroken) {
    LeaveAsItIs(file,
                "routepik's marker lines stand in it unbalanced or more than "
                "once",
                "take out by hand what is routepik's between them");
    return;
  }
  std::string base;
  bool started = had.exists || recipe.starting_files.empty();
  if (had.exists) {
    base = *had.text;
  } else {
    for (const char* start : recipe.starting_files) {
      if (std::optional<std::string> text = ReadHostText(start)) {
        base = *text;
        started = true;
        break;
      }
    }
  }
  if (!started) {
    out_ << recipe.name << ": warning: none of its own configuration files ("
         << recipe.starting_files.front()
         << ", ...) is here to start from: the file holds routepik's recipe "
            "alone\n";
  }
  const std::string text = WithRecipeBlock(recipe, base);
  out_ << recipe.name << ": " << QuotedName(file);
  if (had.exists && *had.text == text) {
    out_ << ": the recipe is in place\n";
    return;
  }
  out_ << ": "
       << Verb(had.exists ? "put the recipe into it"
                          : "write it with the recipe");
  const std::string backup = file + kBackupSuffix;
  // The one backup, of the user's file: whatever stands under its name is
  // never written over, and a file init made needs none.
  const bool back_up = had.exists && !ReadHostTextToChange(backup).exists &&
                       manifest_.Find(kMadeFmFile, file) == nullptr;
  if (back_up) out_ << ", its backup " << QuotedName(backup);
  out_ << "; " << recipe.restart << "\n";
  ++changes_;
  if (dry_) return;
  MakeDirectories(HostDirectoryOf(file));
  if (back_up) {
    Note({kMadeBackup, ContentHash(*had.text), backup});
    WriteHostText(backup, *had.text);
  }
  if (!had.exists) {
    Note({kMadeFmFile, ContentHash(WithoutRecipeBlock(text).value_or("")),
          file});
  }
  Note({kRecipeInFile, recipe.name, file});
  WriteHostText(file, text);
}

int Init::Run() {
  std::vector<const FileManagerRecipe*> recipes;
  bool explorer = false;
  for (const std::string& name : a_.fm) {
    const FileManagerRecipe* recipe = RecipeNamed(name);
    if (name == "explorer") {
      explorer = true;
      continue;
    }
    if (recipe == nullptr) {
      throw UsageError{"--fm takes " + RecipeNames() + " or explorer, not " +
                       QuotedName(name)};
    }
    if (std::find(recipes.begin(), recipes.end(), recipe) == recipes.end()) {
      recipes.push_back(recipe);
    }
  }
  FindPlaces();
  manifest_ = InitManifest::Load(manifest_path_);
  ChooseDrive();
  if (dry_) out_ << "Dry run: nothing is written.\n";
  // Every change is in the manifest before it is made: a failure, or an
  // end partway, leaves what undo needs.
  step_ = "installing routepik into " + QuotedName(install_host_);
  Install();
  step_ = "writing " + QuotedName(settings_path_);
  WriteSettings();
  step_ = "seeding the kinds";
  Seed();
  step_ = "removing the copies of the hook script in " + QuotedName(fm_host_);
  RemoveEarlierHookCopies();
  for (const FileManagerRecipe* recipe : recipes) {
    step_ = std::string("putting the recipe of ") + recipe->name + " in place";
    PutRecipe(*recipe);
  }
  if (explorer) {
    if (!InitOnWindows()) {
      throw InitRefusal{"--fm explorer needs Windows' registry"};
    }
    step_ = "putting Explorer's verb in place";
    if (PutExplorerVerb(&manifest_, manifest_path_, dry_, out_)) ++changes_;
  }
  const int left = left_as_they_are_;
  if (changes_ == 0 && left == 0) {
    out_ << "Nothing to change: everything init makes is in place.\n";
    return kDone;
  }
  if (left == 0) {
    if (!dry_) out_ << "Done: fm-open and routepik-assoc now work in any shell";
  } else {
    out_ << (dry_ ? "Would be done" : "Done") << ", but for " << left
         << (left == 1 ? " file" : " files")
         << " left as it is (said above: routepik-assoc init again changes "
            "it once it is put right)";
  }
  if (!dry_) {
    out_ << "; what init made is listed in " << QuotedName(manifest_path_)
         << " (routepik-assoc init --undo takes it out).\n";
  } else if (left > 0) {
    out_ << ".\n";
  }
  return left == 0 ? kDone : kRefused;
}

}  // namespace

int InitCommand(CommandContext& c) {
  Init init(c);
  try {
    return c.args().undo ? UndoInit(c.out()) : init.Run();
  } catch (const InitRefusal& refusal) {
    return c.Refuse(refusal.message);
  } catch (const Failure& failure) {
    if (init.step().empty()) throw;
    DiscardAllFiles();
    return c.Refuse(init.step() + ": " + failure.message());
  }
}

}  // namespace routepik
