#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/projects/project_settings.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"
#include "service/projects/site_planner.h"

// Who uses each installed runtime: the projects (on or off), the shared sites ("_shared") and the
// system's own nginx ("Zephrakon"). Reads project files and folders; keeps no state.
namespace zephrakon::service {

// Runtime key ("php/8.2.27", the kind and the install folder's name) -> user names in byte order.
using RuntimeUsers = std::map<std::string, std::set<std::string>>;

[[nodiscard]] std::map<std::string, std::vector<std::string>> wanted_runtimes(
    const core::AppConfig& settings, const ProjectLoader& loader, const std::vector<core::InstalledRuntime>& installed);

// Adds the users of the runtimes that one project's (or the shared sites') settings ask for.
void project_wanted_runtimes(const std::vector<core::InstalledRuntime>& installed, RuntimeUsers& users,
                             const core::AppConfig& settings, const core::ProjectSettings& project,
                             const std::string& user);

// Adds the user under kind + "/" + the folder's last component; nothing for an empty folder.
void add_runtime_user(RuntimeUsers& users, const std::string& kind, const std::filesystem::path& folder,
                      const std::string& user);

}  // namespace zephrakon::service
