#include "host/desktop/desktop_programs_posix.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <string>
#include <vector>

namespace routepik {
namespace {

DesktopProgram ProgramOf(GAppInfo* info, bool is_default) {
  DesktopProgram program;
  if (const char* line = g_app_info_get_commandline(info)) {
    program.command = line;
  }
  if (G_IS_DESKTOP_APP_INFO(info)) {
    program.terminal = g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(info),
                                                      "Terminal") != FALSE;
  }
  program.is_default = is_default;
  return program;
}

class GioPrograms : public DesktopPrograms {
 public:
  std::vector<DesktopProgram> ForType(const std::string& mime_type) override {
    std::vector<DesktopProgram> programs;
    // GIO's types are content types; on POSIX they are the MIME types.
    gchar* type = g_content_type_from_mime_type(mime_type.c_str());
    const char* content_type = type != nullptr ? type : mime_type.c_str();
    GAppInfo* chosen = g_app_info_get_default_for_type(content_type, FALSE);
    if (chosen != nullptr) programs.push_back(ProgramOf(chosen, true));
    GList* all = g_app_info_get_all_for_type(content_type);
    for (GList* item = all; item != nullptr; item = item->next) {
      GAppInfo* info = G_APP_INFO(item->data);
      if (chosen != nullptr && g_app_info_equal(info, chosen)) continue;
      programs.push_back(ProgramOf(info, false));
    }
    g_list_free_full(all, g_object_unref);
    if (chosen != nullptr) g_object_unref(chosen);
    g_free(type);
    return programs;
  }
};

}  // namespace

DesktopPrograms& GioDesktopPrograms() {
  static GioPrograms programs;
  return programs;
}

}  // namespace routepik
