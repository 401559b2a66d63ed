/*
 * Answers the database requests: the server list, the logins of projects and shared sites, and the
 * settings, files, server actions and root password of one MariaDB series. The series handlers all
 * go through answer_series, which normalises the series, runs the handler's lambda and stores its
 * answer only if it succeeded. Where settings or installed series may have changed, the handler
 * calls `reconcile` before it lists the server, because the listing shows the state that the last
 * reconciliation left. The login handlers build on login_json instead, and a project's login also
 * gets the lines for its .env file.
 */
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
#include "service/host/requests/database_answers.h"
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
base::Result<std::string> series_of(const json& params)
{
    const std::string given = protocol::string_param(params, keys::Series);
    // The parsed form goes on to the handlers, not the text as given, so the services are asked
    // with one spelling of a series. The given text is kept for the refusal.
    auto series = parse_series(given);
    if (!series)
        return base::refused(protocol::codes::BadParams, "\"" + given + "\" isn't a MariaDB series such as 11.4");
    return std::move(*series);
}

// The shape of every request of one series: the series read, then `answer` of it as the result.
template <typename Answer>
DatabaseHandlerResult answer_series(const json& params, json& result, Answer answer)
{
    ZEPH_TRY(const auto series, series_of(params));
    // The answer goes into a local first, so a refusal from the lambda leaves `result` as it was.
    ZEPH_TRY(json answered, answer(series));
    result = std::move(answered);
    return std::nullopt;
}

// {"path": ...} of the file, or its refusal.
base::Result<json> path_answer(base::Result<std::filesystem::path> file)
{
    if (!file)
        return std::move(file).refusal();
    return json{{keys::Path, path_to_utf8(*file)}};
}

// Puts the series' `server` and `databases` into the answer, as the last reconciliation left them.
void add_series_listing(Service& service, json& result, const std::string& series)
{
    json listing = series_databases_json(service.databases->series_databases(series));
    // series_databases_json sets both members, with a null server if there is none, so both can be
    // moved out of the listing unchecked.
    result[std::string(keys::Server)] = std::move(listing[keys::Server]);
    result[std::string(keys::Databases)] = std::move(listing[keys::Databases]);
}

json login_json(const DatabaseLogin& login)
{
    // The host is fixed to the loopback address; the login itself brings only the port.
    return {{keys::Host, "127.0.0.1"},
            {keys::Port, login.port},
            {keys::Database, login.database},
            {keys::User, login.user},
            {keys::Password, login.password}};
}

// The .env lines of a project's login, in the style its own .env uses, for a registered folder.
void add_env_lines(Service& service, const std::string& name, const DatabaseLogin& login, json& result)
{
    // The lines are an extra to the login: if the projects can't be listed, or the name isn't
    // among them, the members are left out and the login is still answered.
    const auto list = service.projects->projects_list();
    if (!list)
        return;
    for (const ProjectStatus& entry : list->projects) {
        if (entry.name != name)
            continue;
        const std::filesystem::path& folder = entry.path;
        // This one flag picks both the variables' names below and the "env_style" in the answer,
        // so the two can't disagree.
        const bool laravel = read_env_database(folder);
        json env = json::array();
        // Each variable is a pair in an array because the order of the lines matters; a plain
        // nlohmann::json object would sort them by key.
        for (const auto& [key, value] : env_database_values(laravel, login))
            env.push_back(json::array({key, value}));
        Project project;
        project.name = name;
        project.path = folder;
        const ConfigResult loaded = load_project_folder(project);
        // Settings that don't load only cost the DATABASE_URL line; the other variables are
        // answered anyway.
        if (loaded.settings && loaded.settings->python) {
            std::error_code error;
            // Only a regular file counts: a folder or a symbolic link called manage.py doesn't
            // make the project a Django one, and neither does a failed look-up.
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

DatabaseHandlerResult databases_list(Service& service, const json&, json& result)
{
    result = servers_json(service.databases->current_servers());
    return std::nullopt;
}

DatabaseHandlerResult databases_login(Service& service, const json& params, json& result)
{
    const std::string name = protocol::string_param(params, keys::Name);
    ZEPH_TRY(const auto login, service.databases->project_database_login(name, false));
    // login_json replaces the whole answer, so the .env members have to be added after it.
    result = login_json(login);
    add_env_lines(service, name, login, result);
    return std::nullopt;
}

DatabaseHandlerResult shared_login(Service& service, const json&, json& result)
{
    ZEPH_TRY(const auto login, service.databases->shared_database_login());
    result = login_json(login);
    result[std::string(keys::Prefix)] = "www_";
    return std::nullopt;
}

DatabaseHandlerResult database_get(Service& service, const json& params, json& result)
{
    return answer_series(params, result, [&](const std::string& series) -> base::Result<json> {
        // A refusal from `view` ends the request here, before the servers are reconciled.
        ZEPH_TRY(auto view, service.mariadb_settings->view(series));
        // A series installed since the supervise thread's last round gets its server, which is
        // what offers it to be started.
        service.databases->reconcile();
        json answer = mariadb_series_json(view);
        add_series_listing(service, answer, series);
        return answer;
    });
}

DatabaseHandlerResult database_set(Service& service, const json& params, json& result)
{
    return answer_series(params, result, [&](const std::string& series) -> base::Result<json> {
        // All changes are read before anything is saved, so a bad parameter leaves the settings as
        // they were.
        ZEPH_TRY(auto changes, read_mariadb_changes(params));
        ZEPH_TRY(auto changed, service.mariadb_settings->change(series, changes));
        // The servers are brought in line with the saved settings (a new port opens here) before
        // the restart and the listing, which both take them as they are.
        service.databases->reconcile();
        json answer = mariadb_series_json(changed.view);
        // The restart is only asked for when the change needs one. "restarting" is therefore false
        // both for a change that needs no restart and when restart_if_running says no.
        answer[std::string(keys::Restarting)] = changed.restart && service.databases->restart_if_running(series);
        add_series_listing(service, answer, series);
        return answer;
    });
}

DatabaseHandlerResult database_server(Service& service, const json& params, json& result)
{
    return answer_series(params, result, [&](const std::string& series) -> base::Result<json> {
        ZEPH_TRY_VOID(service.databases->server_action(series, protocol::string_param(params, keys::Action)));
        // The action reconciled first: the listing is of the server it acted on.
        return series_databases_json(service.databases->series_databases(series));
    });
}

DatabaseHandlerResult database_custom_ini(Service& service, const json& params, json& result)
{
    // This lambda needs no written return type, as path_answer already returns a Result. The
    // others name theirs because they return a refusal in one place and plain JSON in another.
    return answer_series(params, result, [&](const std::string& series) {
        return path_answer(service.mariadb_settings->custom_ini_for_edit(series));
    });
}

DatabaseHandlerResult database_final_ini(Service& service, const json& params, json& result)
{
    return answer_series(params, result,
                         [&](const std::string& series) { return path_answer(service.databases->final_ini(series)); });
}

DatabaseHandlerResult database_root(Service& service, const json& params, json& result)
{
    return answer_series(params, result, [&](const std::string& series) -> base::Result<json> {
        ZEPH_TRY(auto password, service.databases->root_password_info(series));
        return json{{keys::Password, std::move(password)}};
    });
}

DatabaseHandlerResult database_root_set(Service& service, const json& params, json& result)
{
    return answer_series(params, result, [&](const std::string& series) -> base::Result<json> {
        ZEPH_TRY_VOID(service.databases->set_root_password(series, protocol::string_param(params, keys::Password)));
        // Success has nothing to report, so the answer is an empty object and the new password
        // isn't repeated.
        return json::object();
    });
}

}  // namespace zephrakon::service
