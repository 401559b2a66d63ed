#pragma once

#include <map>
#include <string>
#include <vector>

#include "window/panel/panel_versions.h"
#include "window/projects/runtime_info.h"
#include "window/wizard/templates.h"

// The version menus of a template as the new-project wizard's Versions step shows them: only
// the runtimes the template asks for, each preselected on an installed series and, where the
// user chose one on the Runtimes page, on that default; a series this platform has no build of is
// never preselected while another can be had. Pure; UI thread.
namespace zephrakon::window {

// Runtime name ("php", "mariadb", "node", "python") to the default series for new projects.
using RuntimeDefaults = std::map<std::string, std::string>;

// Empty when the template asks for no runtime: the wizard then has no Versions step. `offered` is
// what the runtime list offers (empty while it isn't known): a series the template asks for that
// is neither installed nor offered gives way to the newest installed series, else to the newest
// offered one.
[[nodiscard]] std::vector<VersionRow> template_version_menus(const TemplateInfo& item, const RuntimeInfo& installed,
                                                             const RuntimeInfo& offered, UiLanguage language,
                                                             const RuntimeDefaults& defaults);

}  // namespace zephrakon::window
