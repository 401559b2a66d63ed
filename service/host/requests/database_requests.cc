#include "service/host/requests/database_requests.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/mariadb/env_lines.h"
#include "core/mariadb/mariadb_options.h"
#include "core/mariadb/mariadb_settings.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "core/protocol/shared_codes.h"
#include "service/database/database_service.h"
#include "service/host/refusals.h"
#include "service/host/requests/mariadb_change_params.h"
#include "service/host/requests/mariadb_series_answer.h"
#include "service/host/service.h"
#include "service/projects/mariadb_settings_service.h"
#include "service/projects/project_loader.h"
#include "service/projects/project_registry.h"

namespace zephrakon::service {
using namespace core;
namespace {

using nlohmann::json;
namespace keys = protocol::keys;

// The normal series text of the request, or the refusal that names what was given.
std::optional<std::string> series_of(const json& params, Refusal& refusal)
{
    const std::string given = protocol::string_param(params, keys::Series);
    auto series = parse_series(given);
    if (!series)
        refusal = {std::string(protocol::codes::BadParams), "\"" + given + "\" isn't a MariaDB series such as 11.4"};
    return series;
}

json login_json(const DatabaseLogin& login)
{
    return {{keys::Host, "127.0.0.1"},
            {keys::Port, login.port},
            {keys::Database, login.database},
            {keys::User, login.user},
            {keys::Password, login.password}};
}

// The .env lines of a project's login, in the style its own .env uses, for a registered folder.
void add_env_lines(Service& service, const std::string& name, const DatabaseLogin& login, json& result)
{
    const auto list = service.projects->projects_list();
    if (!list)
        return;
    for (const ProjectStatus& entry : list->projects) {
        if (entry.name != name)
            continue;
        const std::filesystem::path& folder = entry.path;
        const bool laravel = read_env_database(folder);
        json env = json::array();
        for (const auto& [key, value] : env_database_values(laravel, login))
            env.push_back(json::array({key, value}));
        Project project;
        project.name = name;
        project.path = folder;
        const ConfigResult loaded = load_project_folder(project);
        if (loaded.settings && loaded.settings->python) {
            std::error_code error;
            const bool django = std::filesystem::symlink_status(folder / "manage.py", error).type() ==
                std::filesystem::file_type::regular;
            env.push_back(json::array({"DATABASE_URL", database_url(login, django)}));
        }
        result[std::string(keys::EnvStyle)] = laravel ? "laravel" : "zephcms";
        result[std::string(keys::Env)] = env;
        result[std::string(keys::EnvFile)] = path_to_utf8(folder / ".env");
        return;
    }
}

}  // namespace

void add_series_listing(Service& service, json& result, const std::string& series)
{
    const json listing = service.databases->series_databases_json(series);
    result[std::string(keys::Server)] = listing.value(keys::Server, json(nullptr));
    result[std::string(keys::Databases)] = listing.value(keys::Databases, json(nullptr));
}

DatabaseHandlerResult databases_list(Service& service, const json&, json& result)
{
    result = service.databases->current_servers_json();
    return std::nullopt;
}

DatabaseHandlerResult databases_login(Service& service, const json& params, json& result)
{
    const std::string name = protocol::string_param(params, keys::Name);
    const auto login = service.databases->project_database_login(name, false);
    if (!login)
        return login.refusal();
    result = login_json(*login);
    add_env_lines(service, name, *login, result);
    return std::nullopt;
}

DatabaseHandlerResult shared_login(Service& service, const json&, json& result)
{
    const auto login = service.databases->shared_database_login();
    if (!login)
        return login.refusal();
    result = login_json(*login);
    result[std::string(keys::Prefix)] = "www_";
    return std::nullopt;
}

DatabaseHandlerResult database_get(Service& service, const json& params, json& result)
{
    Refusal refusal;
    const auto series = series_of(params, refusal);
    if (!series)
        return refusal;
    auto view = service.mariadb_settings->view(*series);
    if (!view)
        return std::move(view).refusal();
    result = mariadb_series_json(*view);
    add_series_listing(service, result, *series);
    return std::nullopt;
}

DatabaseHandlerResult database_set(Service& service, const json& params, json& result)
{
    Refusal refusal;
    const auto series = series_of(params, refusal);
    if (!series)
        return refusal;
    auto changes = read_mariadb_changes(params);
    if (!changes)
        return std::move(changes).refusal();
    auto changed = service.mariadb_settings->change(*series, *changes);
    if (!changed)
        return std::move(changed).refusal();
    // The server list brings the servers in line with the saved settings: a new port opens here.
    (void)service.databases->servers_json();
    result = mariadb_series_json(changed->view);
    result[std::string(keys::Restarting)] = changed->restart && service.databases->restart_if_running(*series);
    add_series_listing(service, result, *series);
    return std::nullopt;
}

DatabaseHandlerResult database_server(Service& service, const json& params, json& result)
{
    Refusal refusal;
    const auto series = series_of(params, refusal);
    if (!series)
        return refusal;
    if (auto acted = service.databases->server_action(*series, protocol::string_param(params, keys::Action)); !acted)
        return std::move(acted).refusal();
    result = service.databases->series_databases_json(*series);
    return std::nullopt;
}

DatabaseHandlerResult database_custom_ini(Service& service, const json& params, json& result)
{
    Refusal refusal;
    const auto series = series_of(params, refusal);
    if (!series)
        return refusal;
    auto file = service.mariadb_settings->custom_ini_for_edit(*series);
    if (!file)
        return std::move(file).refusal();
    result = {{keys::Path, path_to_utf8(*file)}};
    return std::nullopt;
}

DatabaseHandlerResult database_final_ini(Service& service, const json& params, json& result)
{
    Refusal refusal;
    const auto series = series_of(params, refusal);
    if (!series)
        return refusal;
    const auto path = service.databases->final_ini(*series);
    if (!path)
        return path.refusal();
    result = {{keys::Path, path_to_utf8(*path)}};
    return std::nullopt;
}

DatabaseHandlerResult database_root(Service& service, const json& params, json& result)
{
    Refusal refusal;
    const auto series = series_of(params, refusal);
    if (!series)
        return refusal;
    const auto password = service.databases->root_password_info(*series);
    if (!password)
        return password.refusal();
    result = {{keys::Password, *password}};
    return std::nullopt;
}

DatabaseHandlerResult database_root_set(Service& service, const json& params, json& result)
{
    Refusal refusal;
    const auto series = series_of(params, refusal);
    if (!series)
        return refusal;
    if (auto set = service.databases->set_root_password(*series, protocol::string_param(params, keys::Password)); !set)
        return std::move(set).refusal();
    result = json::object();
    return std::nullopt;
}

}  // namespace zephrakon::service
