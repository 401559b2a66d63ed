/*
 * Writes the status records of PHP pools, app runners and the Apache backend as JSON. The list and
 * map functions call the single-record ones, so an entry looks the same alone or in a collection.
 * Optional members appear only when the record has them, so clients must test for a key before
 * they read it.
 */
#include "service/host/requests/backend_answers.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "service/host/requests/json_or_null.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

}  // namespace

nlohmann::json php_pool_status_json(const PhpPoolStatus& pool)
{
    nlohmann::json entry = nlohmann::json::object();
    entry[keys::Key] = pool.name;
    entry[keys::Version] = pool.php_version;
    entry[keys::Ports] = pool.ports;
    entry[keys::State] = pool.state;
    entry[keys::Sites] = pool.sites;
    entry[keys::KeepRunning] = pool.keep_running;
    // The pid decides for both members: without it, pids is left out even if the list holds
    // something.
    if (pool.pid) {
        entry[keys::Pid] = *pool.pid;
        entry[keys::Pids] = pool.pids;
    }
    // Tests for presence and not for the number, so a pool idle for 0 seconds still answers 0.
    if (pool.idle_seconds)
        entry[keys::IdleS] = *pool.idle_seconds;
    if (!pool.error.empty())
        entry[keys::Error] = pool.error;
    return entry;
}

nlohmann::json php_pools_json(const std::vector<PhpPoolStatus>& pools)
{
    nlohmann::json entries = nlohmann::json::array();
    for (const PhpPoolStatus& pool : pools)
        entries.push_back(php_pool_status_json(pool));
    return entries;
}

nlohmann::json app_run_status_json(const AppRunStatus& app)
{
    nlohmann::json status = nlohmann::json::object();
    status[keys::State] = app.state;
    status[keys::Port] = app.port;
    status[keys::Connections] = app.connections;
    status[keys::Log] = path_to_utf8(app.log);
    if (app.internal_port)
        status[keys::InternalPort] = *app.internal_port;
    if (app.pid)
        status[keys::Pid] = *app.pid;
    if (!app.command.empty())
        status[keys::Command] = app.command;
    if (!app.error.empty())
        status[keys::Error] = app.error;
    return status;
}

nlohmann::json app_runs_json(const std::map<std::string, AppRunStatus>& apps)
{
    // Starts as an object because a default JSON value is null, which is what an empty map would
    // otherwise give.
    nlohmann::json status = nlohmann::json::object();
    for (const auto& [name, app] : apps)
        status[name] = app_run_status_json(app);
    return status;
}

nlohmann::json apache_status_json(const std::optional<ApacheStatus>& apache)
{
    // The lambda gets the backend's status only when there is one, so it can read the members
    // without a check.
    return json_or_null(apache, [](const ApacheStatus& found) {
        nlohmann::json status = {
            {keys::Version, found.version}, {keys::Running, found.running}, {keys::Modules, found.modules}};
        if (!found.refused.empty())
            status[keys::Refused] = found.refused;
        return status;
    });
}

}  // namespace zephrakon::service
