#include "service/projects/project_status.h"

#include "core/database_names.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/registry_keys.h"
#include "service/projects/shared_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::registry_keys;

std::string state_text(SiteState state)
{
    switch (state) {
    case SiteState::off:
        return "off";
    case SiteState::ready:
        return "ready";
    case SiteState::needs_download:
        return "needs_download";
    case SiteState::problem:
        break;
    }
    return "problem";
}

// What the project's zephrakon.json asks for.
nlohmann::json wants_json(const ProjectSettings& settings)
{
    nlohmann::json wants = nlohmann::json::object();
    wants[keys::kWeb] = settings.web == WebServer::apache ? "apache" : "nginx";
    if (settings.php)
        wants[keys::kPhp] = *settings.php;
    else if (settings.php_choice == PhpChoice::none)
        wants[keys::kPhp] = false;
    else if (settings.php_choice == PhpChoice::newest)
        wants[keys::kPhp] = "newest";
    if (settings.node)
        wants[keys::kNode] = *settings.node;
    if (settings.python)
        wants[keys::kPython] = *settings.python;
    if (settings.database)
        wants[keys::kDatabase] = database_choice_text(*settings.database);
    if (!settings.extensions.empty() || !settings.extensions_off.empty()) {
        nlohmann::json extensions = nlohmann::json::array();
        for (const auto& name : settings.extensions)
            extensions.push_back(name);
        for (const auto& name : settings.extensions_off)
            extensions.push_back("-" + name);
        wants[keys::kExtensions] = extensions;
    }
    if (!settings.php_ini.empty())
        wants[keys::kPhpIni] = settings.php_ini;
    return wants;
}

}  // namespace

nlohmann::json project_status(const Project& project, const SiteEntry& entry, const SitePlan& plan)
{
    nlohmann::json status = nlohmann::json::object();
    status[keys::kName] = project.name;
    status[keys::kPath] = path_to_utf8(project.path);
    status[keys::kOn] = project.on;
    status[keys::kKeepRunning] = project.keep_running;
    status[keys::kState] = state_text(entry.state);
    status[keys::kMissing] = entry.missing;
    status[keys::kDatabaseName] = project_database_name(project);
    if (entry.pool && *entry.pool < plan.pools.size())
        status[keys::kPhp] = plan.pools[*entry.pool].php_version;
    if (entry.apache)
        status[keys::kWeb] = "apache";
    if (entry.static_files)
        status[keys::kStatic] = true;
    if (entry.php_files)
        status[keys::kPhpFiles] = true;
    if (entry.app && *entry.app < plan.apps.size()) {
        const AppSpec& app = plan.apps[*entry.app];
        status[app.kind == AppKind::python ? keys::kPython : keys::kNode] = app.runtime_version;
        if (!app.node_version.empty())
            status[keys::kNode] = app.node_version;
    }
    if (!entry.problem.empty())
        status[keys::kProblem] = entry.problem;
    if (entry.database)
        status[keys::kDatabase] = database_choice_text(*entry.database);
    if (entry.settings)
        status[keys::kWants] = wants_json(*entry.settings);
    return status;
}

}  // namespace zephrakon::service
