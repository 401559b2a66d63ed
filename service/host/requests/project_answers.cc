/*
 * Turns project records into the JSON objects that the project requests answer with. A status
 * entry is the building block: the list puts one per project in an array, and a rename adds the
 * old names to one. Optional values are left out of an entry instead of being written as null, so
 * a reader has to test whether a member is there. Within an entry the order of writing matters,
 * since later steps overwrite members that earlier steps have set.
 */
#include "service/host/requests/project_answers.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "service/host/requests/json_or_null.h"
#include "service/projects/shared_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
namespace keys = protocol::keys;

// The problem state leaves the switch and shares the last return, so a value outside the listed
// ones also reads as "problem" and the function always returns a text.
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
json wants_json(const ProjectSettings& settings)
{
    // The php member has three forms: a version text, false for no PHP, or "newest". A set version
    // wins over php_choice, and any other choice without a version leaves the member out.
    json wants = json::object();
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
    // Both lists share one array, where a leading minus marks an extension to turn off: extensions
    // {gd} with extensions_off {xdebug} gives ["gd", "-xdebug"].
    if (!settings.extensions.empty() || !settings.extensions_off.empty()) {
        json extensions = json::array();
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

// The web front's members over the project's own.
void add_site_view(json& answer, const ProjectSiteView& site)
{
    // Each value that is set replaces the project's own member of the same key, and an unset one
    // leaves that member standing. An empty but set `missing` therefore still overwrites a filled
    // one.
    if (site.address)
        answer[keys::Address] = *site.address;
    if (site.run)
        answer[keys::Run] = *site.run;
    if (site.error)
        answer[keys::Error] = *site.error;
    if (site.state)
        answer[keys::State] = state_text(*site.state);
    if (site.missing)
        answer[keys::Missing] = *site.missing;
    if (site.problem)
        answer[keys::Problem] = *site.problem;
    if (site.command)
        answer[keys::Command] = *site.command;
}

}  // namespace

json project_status_json(const ProjectStatus& status)
{
    json answer = json::object();
    answer[keys::Name] = status.name;
    answer[keys::Path] = path_to_utf8(status.path);
    answer[keys::On] = status.on;
    answer[keys::KeepRunning] = status.keep_running;
    answer[keys::State] = state_text(status.state);
    answer[keys::Missing] = status.missing;
    answer[keys::DatabaseName] = status.database_name;
    if (status.php)
        answer[keys::Php] = *status.php;
    if (status.apache)
        answer[keys::Web] = "apache";
    if (status.static_files)
        answer[keys::Static] = true;
    if (status.php_files)
        answer[keys::PhpFiles] = true;
    // A Python app of version 3.12 with node_version 22 gives python "3.12" and node "22". For an
    // app of another kind both writes go to node, so a non-empty node_version replaces the
    // version.
    if (status.app) {
        answer[status.app->kind == AppKind::python ? keys::Python : keys::Node] = status.app->version;
        if (!status.app->node_version.empty())
            answer[keys::Node] = status.app->node_version;
    }
    if (!status.problem.empty())
        answer[keys::Problem] = status.problem;
    if (status.database)
        answer[keys::Database] = database_choice_text(*status.database);
    if (status.wants)
        answer[keys::Wants] = wants_json(*status.wants);
    // This has to stay last: it writes address, state, missing and problem over what was set
    // above, and moving it up would let the project's own values win.
    add_site_view(answer, status.site);
    return answer;
}

json project_list_json(const ProjectList& list)
{
    // Starting from an explicit array makes an empty list answer [] and not null.
    json projects = json::array();
    for (const ProjectStatus& status : list.projects)
        projects.push_back(project_status_json(status));
    json answer = json::object();
    answer[keys::Projects] = std::move(projects);
    answer[keys::ProjectsDir] = json_or_null(list.projects_dir);
    return answer;
}

json project_rename_json(const ProjectRename& renamed)
{
    json answer = project_status_json(renamed.status);
    answer[keys::OldName] = renamed.old_name;
    answer[keys::OldPath] = path_to_utf8(renamed.old_path);
    answer[keys::OldDatabaseName] = renamed.old_database_name;
    return answer;
}

}  // namespace zephrakon::service
