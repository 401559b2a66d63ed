#include "service/projects/wanted_runtimes.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/names/site_names.h"
#include "service/projects/runtime_choice.h"
#include "service/projects/shared_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

void add_found(RuntimeUsers& users, const std::optional<InstalledRuntime>& found, const std::string& kind,
               const std::string& user)
{
    if (found)
        add_runtime_user(users, kind, found->folder, user);
}

}  // namespace

void add_runtime_user(RuntimeUsers& users, const std::string& kind, const std::filesystem::path& folder,
                      const std::string& user)
{
    if (folder.empty())
        return;
    std::string name;
    try {
        name = path_to_utf8(folder.filename());
    } catch (const std::system_error&) {
        return;  // listings skip folders without a UTF-8 name, so no runtime lives there
    }
    users[kind + "/" + name].insert(user);
}

void project_wanted_runtimes(const std::vector<InstalledRuntime>& installed, RuntimeUsers& users,
                             const AppConfig& settings, const ProjectSettings& project, const std::string& user)
{
    if (project.php)
        add_found(users, find_php_install(installed, "php", *project.php), "php", user);
    else if (project.php_choice == PhpChoice::newest)
        add_found(users, find_php_install(installed, "php", ""), "php", user);
    if (project.node)
        add_found(users, find_php_install(installed, "node", *project.node), "node", user);
    if (project.python)
        add_found(users, find_php_install(installed, "python", *project.python), "python", user);
    if (project.database && project.database->engine == "mariadb")
        add_found(users, find_php_install(installed, "mariadb", project.database->series), "mariadb", user);
    if (project.web == WebServer::apache)
        add_found(users, find_apache_install(installed, settings), "apache", user);
}

std::map<std::string, std::vector<std::string>> wanted_runtimes(const AppConfig& settings, const ProjectLoader& loader,
                                                                const std::vector<InstalledRuntime>& installed)
{
    AppConfig every_project = settings;
    for (Project& project : every_project.projects)
        project.on = true;
    const SitePlan plan = plan_site_entries(every_project, loader, installed);
    RuntimeUsers users;
    for (const PlanPool& pool : plan.pools) {
        for (const std::string& site : pool.sites) {
            if (site != PhpMyAdminSiteName)
                add_runtime_user(users, "php", pool.php_folder, site);
        }
    }
    for (const AppSpec& app : plan.apps) {
        if (app.kind == AppKind::python) {
            add_runtime_user(users, "python", app.runtime_folder, app.name);
            add_runtime_user(users, "node", app.node_folder, app.name);
        } else {
            add_runtime_user(users, "node", app.runtime_folder, app.name);
        }
    }
    for (const SiteEntry& entry : plan.entries) {
        if (entry.settings)
            project_wanted_runtimes(installed, users, settings, *entry.settings, entry.name);
    }
    if (const auto shared = read_shared_settings(settings); shared && shared->on)
        project_wanted_runtimes(installed, users, settings, shared_site_settings(*shared, shared->php.value_or("")),
                                std::string(SharedSiteName));
    add_found(users, find_php_install(installed, "nginx", ""), "nginx", "Zephrakon");

    std::map<std::string, std::vector<std::string>> listed;
    for (const auto& [key, names] : users)
        listed[key] = std::vector<std::string>(names.begin(), names.end());
    return listed;
}

}  // namespace zephrakon::service
