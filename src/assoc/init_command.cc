#include "assoc/init_command.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "assoc/fm_recipe.h"
#include "assoc/host_text_file.h"
#include "assoc/init_manifest.h"
#include "assoc/init_undo.h"
#include "assoc/kind_file.h"
#include "assoc/machine_seed_input.h"
#include "assoc/mailcap.h"
#include "assoc/mime_types.h"
#include "assoc/terminal_text.h"
#include "assoc/wiring.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "base/dos_chars.h"
#include "base/failure.h"
#include "base/text_lines.h"
#include "console/disk_file.h"
#include "console/dos_name.h"
#include "console/text_file.h"
#include "fmopen/fm_open.h"
#include "fmopen/helper_settings.h"
#include "host/desktop_programs.h"
#include "host/drive_map.h"
#include "host/environment.h"
#include "host/file_replacement.h"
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

void SetSetting(std::vector<std::pair<std::string, std::string>>* settings,
                const std::string& name, const std::string& value) {
  for (auto& [n, v] : *settings) {
    if (n == name) {
      v = value;
      return;
    }
  }
  settings->emplace_back(name, value);
}

// The names of a directory by their folded CP437 forms, each the first in
// byte order of those that fold so; a name spelled as DOS spells it is left
// out (its exact name finds it).
using NamesKept = std::map<std::string, std::string>;

NamesKept NamesKeptIn(const std::string& host_dir) {
  NamesKept kept;
  std::vector<std::string> names;
  if (CurrentFileSystem().ListDirectory(host_dir, &names) < 0) return kept;
  for (const std::string& name : names) {
    bool lossless = true;
    const std::string dos = FoldDosName(Utf8ToCp437(name, &lossless));
    if (!lossless || dos.empty() || Cp437ToUtf8(dos) == name) continue;
    const auto [at, added] = kept.emplace(dos, name);
    if (!added && name < at->second) at->second = name;
  }
  return kept;
}

// The host name that a DOS name (CP437, upper case) has in a directory
// where it is not spelled as DOS spells it.
std::optional<std::string> SpelledOtherwise(const NamesKept& names,
                                            const std::string& dos_name) {
  const auto found = names.find(dos_name);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

// One run of init: what it finds, what it writes, what it says.
class Init {
 public:
  explicit Init(CommandContext& c)
      : a_(c.args()), out_(c.out()), dry_(c.args().dry_run) {}

  int Run();
  // What is at work, for a failure's message.
  const std::string& step() const { return step_; }

 private:
  int RunSteps();
  void FindPlaces();
  void ChooseDrive();
  void MakeDirectory(const std::string& host);
  void Install();
  void WriteSettings();
  void Seed();
  // Dry runs say which types share a kind.
  void PrintSharing(const SeededKind& k);
  void Wire(const std::string& ext);
  // Writes a file beside its place (a kind's file when kind_path, its DOS
  // path, is given); PutStagedInPlace makes what was staged durable at
  // once and puts each in place, a kind's file under the kind's lock and
  // only where nothing stands there by then.
  void Stage(const std::string& host, const std::string& text,
             FilePermissions mode, const std::string& kind_path);
  void PutStagedInPlace();
  void PutRecipe(const FileManagerRecipe& recipe);
  // Writes a host file init owns, noting it in the manifest; says so.
  void WriteOwnFile(const std::string& host, const std::string& text,
                    const std::string& what);
  std::string Verb(const char* done) const {
    return dry_ ? std::string("would ") + done : std::string(done);
  }

  const Arguments& a_;
  std::ostream& out_;
  const bool dry_;
  int changes_ = 0;
  InitManifest manifest_;
  std::string data_;
  std::string install_host_, fm_host_;
  std::string install_dos_, fm_dos_;
  std::string settings_path_;
  char letter_ = 0;
  std::string drive_map_;  // the settings file's, with init's drive
  std::string hook_;
  std::vector<std::string> wired_;  // extensions with a hook copy
  // The names the install and file-manager directories held before the
  // kinds were seeded, by their folded forms (NamesKeptIn).
  NamesKept install_names_, fm_names_;
  struct Staged {
    std::string host;
    std::string kind_path;
    std::string hash;
    std::unique_ptr<FileReplacement> replacement;
  };
  std::vector<Staged> staged_;
  std::string step_;
};

void Init::FindPlaces() {
  data_ = InitDataDirectory();
  settings_path_ = HelperSettingsPath();
  if (data_.empty() || settings_path_.empty()) {
    throw InitRefusal{
        "neither XDG_DATA_HOME and XDG_CONFIG_HOME nor HOME is "
        "set: no place for routepik's files"};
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

void Init::ChooseDrive() {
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

void Init::MakeDirectory(const std::string& host) {
  if (HostDirectoryExists(host)) return;
  out_ << "  " << Verb("make") << " " << QuotedName(host) << "\n";
  ++changes_;
  if (dry_) return;
  std::vector<std::string> made;
  MakeHostDirectories(host, &made);
  for (const std::string& dir : made) manifest_.Put({kMadeDirectory, "-", dir});
}

void Init::WriteOwnFile(const std::string& host, const std::string& text,
                        const std::string& what) {
  const std::optional<std::string> had = ReadHostText(host);
  if (had && *had == text) return;
  out_ << "  " << Verb(had ? "replace" : "write") << " " << what << " "
       << QuotedName(host) << "\n";
  ++changes_;
  if (dry_) return;
  std::vector<std::string> made;
  MakeHostDirectories(HostDirectoryOf(host), &made);
  for (const std::string& dir : made) manifest_.Put({kMadeDirectory, "-", dir});
  WriteHostText(host, text);
  if (!had || manifest_.Find(kMadeFile, host) != nullptr) {
    manifest_.Put({kMadeFile, ContentHash(text), host});
  }
}

void Init::Install() {
  out_ << "Directories (drive " << letter_ << ": is " << QuotedName(data_)
       << "):\n"
       << "  install directory       " << ShownText(install_dos_) << "  "
       << QuotedName(install_host_) << "\n"
       << "  file-manager directory  " << ShownText(fm_dos_) << "  "
       << QuotedName(fm_host_) << "\n";
  MakeDirectory(data_);
  MakeDirectory(install_host_);
  MakeDirectory(fm_host_);
  if (!dry_) {
    manifest_.Put({kInitPlace, "install", install_host_});
    manifest_.Put({kInitPlace, "fm", fm_host_});
  }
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
    out_ << "  " << Verb(installed ? "replace" : "copy") << " "
         << QuotedName(*source) << " as " << ShownText(exe_dos) << "\n";
    ++changes_;
    if (!dry_) {
      CopyProgramFile(exe_dos, *source);
      if (!installed || manifest_.Find(kMadeFile, exe_host) != nullptr) {
        manifest_.Put({kMadeFile, ContentHash(*program), exe_host});
      }
    }
  }
  const std::string hook_host = dry_ && !HostDirectoryExists(install_host_)
                                    ? JoinHostPath(install_host_, "EXT.BAT")
                                    : HostFileIn(install_dos_, "EXT.BAT");
  const std::optional<std::string> had = ReadHostText(hook_host);
  if (!had || *had != hook_) {
    out_ << "  " << Verb(had ? "replace" : "write") << " the hook script "
         << ShownText(install_dos_ + "\\EXT.BAT") << "\n";
    ++changes_;
    if (!dry_) {
      WriteHookScript(fm_dos_, install_dos_);
      if (!had || manifest_.Find(kMadeFile, hook_host) != nullptr) {
        manifest_.Put({kMadeFile, ContentHash(hook_), hook_host});
      }
    }
  }
}

void Init::WriteSettings() {
  const std::string text = ReadHostText(settings_path_).value_or("");
  auto settings = ParseHelperSettings(text);
  SetSetting(&settings, kDrivesName, drive_map_);
  SetSetting(&settings, kFmDirName, Utf8(fm_dos_));
  out_ << "Settings of fm-open and routepik-assoc: "
       << QuotedName(settings_path_) << "\n";
  WriteOwnFile(settings_path_, HelperSettingsText(settings), "the settings");
}

void Init::Wire(const std::string& ext) {
  const std::string name = FoldDosName(Utf8ToCp437(ext)) + ".BAT";
  if (IsReservedHookExtension(ext)) {
    out_ << "  not wired: ." << ext << " (" << Utf8(name)
         << " is no name for a copy of the hook script)\n";
    return;
  }
  // As the kinds' files: by its exact name, or spelled otherwise.
  const std::string host = JoinHostPath(fm_host_, Utf8(name));
  if (const std::optional<std::string> other =
          SpelledOtherwise(fm_names_, name)) {
    const std::optional<std::string> text =
        ReadHostText(JoinHostPath(fm_host_, *other));
    if (text && *text == hook_) wired_.push_back(ext);
    return;
  }
  const std::optional<std::string> had = ReadHostText(host);
  if (had || HostEntryExists(host)) {
    if (had && *had == hook_) wired_.push_back(ext);
    return;
  }
  wired_.push_back(ext);
  ++changes_;
  if (dry_) return;
  Stage(host, hook_, 0644, "");
}

void Init::Stage(const std::string& host, const std::string& text,
                 FilePermissions mode, const std::string& kind_path) {
  auto replacement = std::make_unique<FileReplacement>(CurrentFileSystem());
  int rc = replacement->Begin(host, /*allow_devices=*/false, mode);
  if (rc < 0) RaiseHostError(rc, MissingName::kDirectory);
  rc = replacement->Write(text.data(), text.size());
  if (rc == 0) rc = replacement->Close();
  if (rc < 0) RaiseHostError(rc);
  staged_.push_back(
      {host, kind_path, ContentHash(text), std::move(replacement)});
}

void Init::PutStagedInPlace() {
  if (staged_.empty()) return;
  FileSystem& fs = CurrentFileSystem();
  // One directory of each volume the files lie on.
  std::map<uint64_t, std::string> volumes;
  for (const Staged& file : staged_) {
    const std::string dir = HostDirectoryOf(file.host);
    HostStat st;
    if (fs.Stat(dir, &st) == 0) volumes.emplace(st.volume, dir);
  }
  // Their data durable first, in one call a volume where the host has
  // one, so that a crash leaves each file whole or not there at all.
  bool synced = !volumes.empty();
  for (const auto& [volume, dir] : volumes) {
    synced = fs.SyncVolumeOf(dir) == 0 && synced;
  }
  for (Staged& file : staged_) {
    if (synced) break;
    const int rc = file.replacement->Sync();
    if (rc < 0) RaiseHostError(rc);
  }
  for (Staged& file : staged_) {
    std::optional<AssociationLock> lock;
    if (!file.kind_path.empty()) {
      lock.emplace(HostFileToLock{file.host, file.kind_path});
      // A routepik that taught the kind meanwhile wrote the user's file,
      // under its exact name.
      if (HostEntryExists(file.host)) {
        file.replacement->Abandon();
        continue;
      }
    }
    const int rc = file.replacement->Commit();
    if (rc < 0) RaiseHostError(rc);
    manifest_.Put({kMadeFile, file.hash, file.host});
  }
  // And the names they were put in place under.
  if (synced) {
    for (const auto& [volume, dir] : volumes) fs.SyncVolumeOf(dir);
  }
  staged_.clear();
}

void Init::PrintSharing(const SeededKind& k) {
  const std::string sharing = SharingOfKind(k);
  if (!sharing.empty()) {
    out_ << "      " << ShownText(k.kind + ".DAT")
         << " is shared, the commoner first: " << sharing << "\n";
  }
}

void Init::Seed() {
  // The MIME database gives each extension its type and the desktop
  // entries its programs; where the host has none, mailcap alone cannot
  // name a kind.
  if (!CurrentDesktopPrograms().HasDatabase()) {
    out_ << "No kinds seeded: the programs of a file type come from the XDG "
            "MIME database and desktop entries, which this system does not "
            "have; teach each kind at its first open, or routepik-assoc add "
            "it\n";
    return;
  }
  SeedInput input = MachineSeedInput();
  if (a_.only) {
    std::set<std::string> only;
    for (std::string ext : SplitNonEmpty(*a_.only, ',')) {
      if (ext.starts_with(".")) ext.erase(0, 1);
      if (!ext.empty()) only.insert(LowerAscii(ext));
    }
    input.only = only;
  }
  const SeedResult seeded = SeedKinds(input);
  install_names_ = NamesKeptIn(install_host_);
  fm_names_ = NamesKeptIn(fm_host_);
  int kinds = 0;
  for (const SeededKind& k : seeded.kinds) kinds += k.entries.empty() ? 0 : 1;
  out_ << "Kinds seeded from this machine's mailcap and desktop entries ("
       << kinds << "):\n";
  std::vector<std::string> new_bats;
  int in_place = 0;
  for (const SeededKind& k : seeded.kinds) {
    if (k.entries.empty()) {
      if (dry_) {
        out_ << "  " << ShownText(k.kind) << "  (" << TypesOfKind(k)
             << "): nothing to seed\n";
        PrintSharing(k);
        for (const LeftOut& l : k.left_out) {
          out_ << "      left out: " << QuotedName(l.command) << " ("
               << l.source << "): " << l.why << "\n";
        }
      }
      continue;
    }
    std::string exts;
    for (const std::string& ext : k.extensions) exts += " ." + ext;
    const std::string path = AssociationFileName(install_dos_, k.kind);
    // Whether it exists, as routepik finds it; its entries are not read.
    // By its exact name, the one routepik and this program give a kind's
    // file: every file written changes the directory, whose names would
    // otherwise be listed again for each kind. A file of the kind spelled
    // otherwise is one the listing before the first kind found.
    const std::string dat_host =
        JoinHostPath(install_host_, Utf8(k.kind) + ".DAT");
    const bool exists = HostEntryExists(dat_host) ||
                        SpelledOtherwise(install_names_, k.kind + ".DAT");
    const ManifestItem* made =
        exists ? manifest_.Find(kMadeFile, dat_host) : nullptr;
    const std::optional<std::string> dat_text =
        made != nullptr ? ReadHostText(dat_host) : std::nullopt;
    if (made != nullptr && dat_text && ContentHash(*dat_text) == made->tag) {
      ++in_place;
    } else if (exists) {
      out_ << "  " << ShownText(k.kind) << " " << exts << "  ("
           << TypesOfKind(k) << "): " << ShownText(k.kind + ".DAT")
           << " is there already (taught or edited): kept as it is\n";
    } else {
      out_ << "  " << ShownText(k.kind) << " " << exts << "  ("
           << TypesOfKind(k) << ")";
      out_ << (dry_ ? ": would write " : ": ") << ShownText(k.kind) << ".DAT\n";
      std::vector<std::string> lines;
      for (size_t i = 0; i < k.entries.size(); ++i) {
        const AssocEntry& e = k.entries[i];
        out_ << "      " << LetterOf(static_cast<int>(i) + 1) << ") "
             << ShownText(e.program) << "  " << PlacementWord(e.code);
        if (!e.options.empty()) out_ << "  " << ShownText(e.options);
        out_ << "  (" << k.sources[i] << ")\n";
        lines.push_back(EntryLine(e));
      }
      ++changes_;
      if (!dry_) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Stage(dat_host, text, 0666, path);
      }
    }
    if (dry_) {
      PrintSharing(k);
      for (const LeftOut& l : k.left_out) {
        out_ << "      left out: " << QuotedName(l.command) << " (" << l.source
             << "): " << l.why << "\n";
      }
    }
    for (const std::string& ext : k.extensions) {
      const int before = changes_;
      Wire(ext);
      if (changes_ != before) {
        new_bats.push_back(Utf8(FoldDosName(Utf8ToCp437(ext))) + ".BAT");
      }
    }
  }
  PutStagedInPlace();
  if (in_place > 0) {
    out_ << "  " << in_place << (in_place == 1 ? " kind" : " kinds")
         << " as init wrote them before\n";
  }
  if (dry_) {
    for (const SkippedExtension& s : seeded.skipped) {
      out_ << "  not seeded: ." << s.extension << ": " << s.why << "\n";
    }
  }
  if (!new_bats.empty()) {
    out_ << "Hook copies " << (dry_ ? "to write" : "written") << " in "
         << ShownText(fm_dos_) << " (" << new_bats.size() << "):";
    for (const std::string& bat : new_bats) out_ << " " << bat;
    out_ << "\n";
  }
}

void Init::PutRecipe(const FileManagerRecipe& recipe) {
  const std::string home = ConfigurationHome();
  const std::string file = JoinHostPath(home, recipe.config_file);
  const std::optional<std::string> had = ReadHostText(file);
  std::string base;
  bool started = had.has_value() || recipe.starting_files.empty();
  if (had) {
    base = *had;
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
  std::vector<std::string> exts = wired_;
  if (HostDirectoryExists(fm_host_)) {
    for (const std::string& ext : WiredExtensions(fm_host_, hook_)) {
      exts.push_back(ext);
    }
  }
  std::sort(exts.begin(), exts.end());
  exts.erase(std::unique(exts.begin(), exts.end()), exts.end());
  const std::string text =
      WithRecipeBlock(recipe, base, RecipeBlock(recipe, exts));
  out_ << recipe.name << ": " << QuotedName(file);
  if (had && *had == text) {
    out_ << ": the recipe is in place\n";
    return;
  }
  out_ << ": "
       << Verb(had ? "put the recipe into it" : "write it with the recipe");
  const std::string backup = file + kBackupSuffix;
  const bool back_up = had && !HostEntryExists(backup);
  if (back_up) out_ << ", its backup " << QuotedName(backup);
  out_ << "; " << recipe.restart << "\n";
  ++changes_;
  if (dry_) return;
  std::vector<std::string> made;
  MakeHostDirectories(HostDirectoryOf(file), &made);
  for (const std::string& dir : made) manifest_.Put({kMadeDirectory, "-", dir});
  if (back_up) {
    WriteHostText(backup, *had);
    manifest_.Put({kMadeBackup, ContentHash(*had), backup});
  }
  WriteHostText(file, text);
  if (!had) {
    manifest_.Put({kMadeFmFile,
                   ContentHash(WithoutRecipeBlock(text).value_or("")), file});
  }
  manifest_.Put({kRecipeInFile, recipe.name, file});
}

int Init::Run() {
  try {
    return RunSteps();
  } catch (const Failure&) {
    // What was made before the failure can still be undone.
    if (!dry_ && !manifest_.empty()) {
      try {
        MakeHostDirectories(data_, nullptr);
        manifest_.Save(InitManifestPath());
      } catch (const Failure&) {
      }
    }
    throw;
  }
}

int Init::RunSteps() {
  std::vector<const FileManagerRecipe*> recipes;
  for (const std::string& name : a_.fm) {
    const FileManagerRecipe* recipe = RecipeNamed(name);
    if (recipe == nullptr) {
      throw UsageError{"--fm takes mc, ranger or lf, not " + QuotedName(name)};
    }
    if (std::find(recipes.begin(), recipes.end(), recipe) == recipes.end()) {
      recipes.push_back(recipe);
    }
  }
  FindPlaces();
  manifest_ = InitManifest::Load(InitManifestPath());
  ChooseDrive();
  if (dry_) out_ << "Dry run: nothing is written.\n";
  step_ = "installing routepik into " + QuotedName(install_host_);
  Install();
  step_ = "writing " + QuotedName(settings_path_);
  WriteSettings();
  step_ = "seeding the kinds";
  Seed();
  for (const FileManagerRecipe* recipe : recipes) {
    step_ = std::string("putting the recipe of ") + recipe->name + " in place";
    PutRecipe(*recipe);
  }
  step_ = "writing " + QuotedName(InitManifestPath());
  if (!dry_ && changes_ > 0) {
    MakeHostDirectories(data_, nullptr);
    manifest_.Save(InitManifestPath());
  }
  if (changes_ == 0) {
    out_ << "Nothing to change: everything init makes is in place.\n";
  } else if (!dry_) {
    out_ << "Done: fm-open and routepik-assoc now work in any shell; what "
            "init made is listed in "
         << QuotedName(InitManifestPath())
         << " (routepik-assoc init --undo takes it out).\n";
  }
  return kDone;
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
