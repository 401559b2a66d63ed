#include "service/projects/project_status.h"

#include "core/database_names.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "service/projects/shared_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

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
    wants[keys::Web] = settings.web == WebServer::apache ? "apache" : "nginx";
    if (settings.php)
        wants[keys::Php] = *settings.php;
    else if (settings.php_choice == PhpChoice::none)
        wants[keys::Php] = false;
    else if (settings.php_choice == PhpChoice::newest)
        wants[keys::Php] = "newest";
    if (settings.node)
        wants[keys::Node] = *settings.node;
    if (settings.python)
        wants[keys::Python] = *settings.python;
    if (settings.database)
        wants[keys::Database] = database_choice_text(*settings.database);
    if (!settings.extensions.empty() || !settings.extensions_off.empty()) {
        nlohmann::json extensions = nlohmann::json::array();
        for (const auto& name : settings.extensions)
            extensions.push_back(name);
        for (const auto& name : settings.extensions_off)
            extensions.push_back("-" + name);
        wants[keys::Extensions] = extensions;
    }
    if (!settings.php_ini.empty())
        wants[keys::PhpIni] = settings.php_ini;
    return wants;
}

}  // namespace

nlohmann::json project_status(const Project& project, const SiteEntry& entry, const SitePlan& plan)
{
    nlohmann::json status = nlohmann::json::object();
    status[keys::Name] = project.name;
    status[keys::Path] = path_to_utf8(project.path);
    status[keys::On] = project.on;
    status[keys::KeepRunning] = project.keep_running;
    status[keys::State] = state_text(entry.state);
    status[keys::Missing] = entry.missing;
    status[keys::DatabaseName] = project_database_name(project);
    if (entry.pool && *entry.pool < plan.pools.size())
        status[keys::Php] = plan.pools[*entry.pool].php_version;
    if (entry.apache)
        status[keys::Web] = "apache";
    if (entry.static_files)
        status[keys::Static] = true;
    if (entry.php_files)
        status[keys::PhpFiles] = true;
    if (entry.app && *entry.app < plan.apps.size()) {
        const AppSpec& app = plan.apps[*entry.app];
        status[app.kind == AppKind::python ? keys::Python : keys::Node] = app.runtime_version;
        if (!app.node_version.empty())
            status[keys::Node] = app.node_version;
    }
    if (!entry.problem.empty())
        status[keys::Problem] = entry.problem;
    if (entry.database)
        status[keys::Database] = database_choice_text(*entry.database);
    if (entry.settings)
        status[keys::Wants] = wants_json(*entry.settings);
    return status;
}

}  // namespace zephrakon::service
