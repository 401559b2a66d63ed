#include "core/database_names.h"
#include "core/protocol/registry_keys.h"
#include "core/text_paths.h"
#include "service/projects/project_loader.h"
#include "service/projects/project_service.h"

namespace zephrakon::core {
namespace {

namespace keys = protocol::registry_keys;

}  // namespace

// FIXME: build the entries from the site plan once it exists; until then a project is ready when
// its folder and its zephrakon.json load.
nlohmann::json ProjectService::project_entries(const AppConfig& settings) const
{
    nlohmann::json entries = nlohmann::json::array();
    for (const Project& project : settings.projects) {
        nlohmann::json entry = nlohmann::json::object();
        entry[keys::kName] = project.name;
        entry[keys::kPath] = path_to_utf8(project.path);
        entry[keys::kOn] = project.on;
        entry[keys::kKeepRunning] = project.keep_running;
        entry[keys::kMissing] = nlohmann::json::array();
        entry[keys::kDatabaseName] = project_database_name(project);
        const ConfigResult loaded = load_project_folder(project);
        std::string state = "ready";
        if (!loaded.errors.empty()) {
            state = "problem";
            entry[keys::kProblem] = loaded.errors.front().message;
        }
        entry[keys::kState] = project.on ? state : "off";
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace zephrakon::core
