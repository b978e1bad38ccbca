#include "host/desktop/desktop_programs_posix.h"

#include <dlfcn.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <string>
#include <vector>

namespace routepik {
namespace {

// The library is loaded at the first question, so that a command that does
// not seed never maps GIO, GObject, GLib and what they pull in. The
// headers give only the functions' types.
constexpr char kGioLibrary[] = "libgio-2.0.so.0";

struct Gio {
  decltype(&g_content_type_from_mime_type) content_type_from_mime_type;
  decltype(&g_app_info_get_default_for_type) get_default_for_type;
  decltype(&g_app_info_get_all_for_type) get_all_for_type;
  decltype(&g_app_info_equal) equal;
  decltype(&g_app_info_get_commandline) get_commandline;
  decltype(&g_desktop_app_info_get_type) desktop_app_info_get_type;
  decltype(&g_desktop_app_info_get_boolean) desktop_get_boolean;
  decltype(&g_type_check_instance_is_a) instance_is_a;
  decltype(&g_list_free_full) list_free_full;
  decltype(&g_object_unref) object_unref;
  decltype(&g_free) free;
};

template <typename F>
bool Take(void* library, const char* name, F* to) {
  *to = reinterpret_cast<F>(dlsym(library, name));
  return *to != nullptr;
}

// The functions, or nullptr when the library or one of them is missing;
// loaded once. GObject and GLib come with GIO, and dlsym finds their
// functions through its handle.
const Gio* LoadedGio() {
  static const Gio* loaded = []() -> const Gio* {
    void* library = dlopen(kGioLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static Gio gio;
    const bool all =
        Take(library, "g_content_type_from_mime_type",
             &gio.content_type_from_mime_type) &&
        Take(library, "g_app_info_get_default_for_type",
             &gio.get_default_for_type) &&
        Take(library, "g_app_info_get_all_for_type", &gio.get_all_for_type) &&
        Take(library, "g_app_info_equal", &gio.equal) &&
        Take(library, "g_app_info_get_commandline", &gio.get_commandline) &&
        Take(library, "g_desktop_app_info_get_type",
             &gio.desktop_app_info_get_type) &&
        Take(library, "g_desktop_app_info_get_boolean",
             &gio.desktop_get_boolean) &&
        Take(library, "g_type_check_instance_is_a", &gio.instance_is_a) &&
        Take(library, "g_list_free_full", &gio.list_free_full) &&
        Take(library, "g_object_unref", &gio.object_unref) &&
        Take(library, "g_free", &gio.free);
    return all ? &gio : nullptr;
  }();
  return loaded;
}

DesktopProgram ProgramOf(const Gio& gio, GAppInfo* info, bool is_default) {
  DesktopProgram program;
  if (const char* line = gio.get_commandline(info)) {
    program.command = line;
  }
  if (gio.instance_is_a(reinterpret_cast<GTypeInstance*>(info),
                        gio.desktop_app_info_get_type()) != FALSE) {
    program.terminal =
        gio.desktop_get_boolean(reinterpret_cast<GDesktopAppInfo*>(info),
                                "Terminal") != FALSE;
  }
  program.is_default = is_default;
  return program;
}

class GioPrograms : public DesktopPrograms {
 public:
  std::vector<DesktopProgram> ForType(const std::string& mime_type) override {
    std::vector<DesktopProgram> programs;
    const Gio* gio = LoadedGio();
    if (gio == nullptr) return programs;
    // GIO's types are content types; on POSIX they are the MIME types.
    gchar* type = gio->content_type_from_mime_type(mime_type.c_str());
    const char* content_type = type != nullptr ? type : mime_type.c_str();
    GAppInfo* chosen = gio->get_default_for_type(content_type, FALSE);
    if (chosen != nullptr) programs.push_back(ProgramOf(*gio, chosen, true));
    GList* all = gio->get_all_for_type(content_type);
    for (GList* item = all; item != nullptr; item = item->next) {
      GAppInfo* info = static_cast<GAppInfo*>(item->data);
      if (chosen != nullptr && gio->equal(info, chosen)) continue;
      programs.push_back(ProgramOf(*gio, info, false));
    }
    gio->list_free_full(all, gio->object_unref);
    if (chosen != nullptr) gio->object_unref(chosen);
    gio->free(type);
    return programs;
  }
  // Without the library there is no way to read the desktop entries.
  bool HasDatabase() const override { return LoadedGio() != nullptr; }
};

}  // namespace

DesktopPrograms& GioDesktopPrograms() {
  static GioPrograms programs;
  return programs;
}

}  // namespace routepik
