#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "window/shell/ui_language.h"
#include "window/uninstall/uninstall_data.h"

// What the removal run's result page says of the clean-up before it: what was deleted, what stays
// and where, and what of the choices stayed.
namespace zephrakon::window {

// "Downloaded runtimes and caches and databases were deleted too.", or, with neither ticked,
// "Your projects, databases and downloaded runtimes are still on this computer." English only: the
// removal run's page is English. The projects folder always stays.
[[nodiscard]] std::string uninstall_closing_text(UninstallTicks ticks);

// "Databases: <data folder>" unless they went, "Downloaded runtimes: <runtimes folder>" unless they went.
[[nodiscard]] std::vector<std::string> kept_data_lines(UninstallTicks ticks, const std::filesystem::path& data_folder);

// "Some of what you chose stayed: <items>." when anything stayed; else nothing.
[[nodiscard]] std::vector<std::string> removal_problem_lines(const std::vector<std::string>& problems,
                                                             UiLanguage language);

}  // namespace zephrakon::window
