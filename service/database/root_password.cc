#include "core/mariadb/mariadb_settings.h"
#include "core/mariadb/sql_statements.h"
#include "core/protocol/database_codes.h"
#include "core/protocol/host_codes.h"
#include "service/database/client_tools.h"
#include "service/database/database_service.h"

namespace zephrakon::service {

std::optional<std::string> DatabaseService::root_password_info(const std::string& series, core::Refusal& refusal)
{
    auto password = secrets_.read_secret("mariadb-" + series + "/root");
    if (!password)
        refusal = {std::string(core::protocol::codes::NoPassword),
                   "MariaDB " + series + " has no root password yet: it gets one the first time it starts"};
    return password;
}

bool DatabaseService::change_root_password(DatabaseServer& server, const std::string& password, std::string& error)
{
    const ServerUse use(server);
    if (!ensure_server_running(server, error))
        return false;
    std::scoped_lock locks(server.account_lock, server.admin_lock);
    const std::string main_name = root_secret_name(server);
    const std::string new_name = main_name + "-new";
    if (auto kept = secrets_.write_secret(new_name, password); !kept) {
        error = "can't keep the new password: " + kept.error();
        return false;
    }
    if (!run_sql_as_root(server, core::root_password_sql(password), error, {password})) {
        (void)secrets_.delete_secret(new_name);
        return false;
    }
    if (auto kept = secrets_.write_secret(main_name, password); !kept) {
        error = "MariaDB has the new password, but it couldn't be kept (it's under " + new_name + "): " + kept.error();
        return false;
    }
    (void)secrets_.delete_secret(new_name);
    return true;
}

bool DatabaseService::set_root_password(const std::string& series, const std::string& password, core::Refusal& refusal)
{
    if (const auto complaint = core::check_password_rules(password)) {
        refusal = {std::string(core::protocol::codes::BadParams), *complaint};
        return false;
    }
    const auto server = find_server(series);
    if (!server) {
        series_off_refusal(installed(), series, refusal);
        return false;
    }
    std::string error;
    if (!change_root_password(*server, password, error)) {
        refusal = {std::string(core::protocol::codes::DatabaseFailed), error};
        return false;
    }
    return true;
}

std::optional<core::DatabaseLogin> DatabaseService::root_login(const std::string& series, core::Refusal& refusal)
{
    const auto server = find_server(series);
    if (!server) {
        series_off_refusal(installed(), series, refusal);
        return std::nullopt;
    }
    const ServerUse use(*server);
    clear_failure(*server);
    std::string error;
    if (!ensure_server_running(*server, error)) {
        refusal = {std::string(core::protocol::codes::DatabaseFailed), "MariaDB " + series + " didn't start: " + error};
        return std::nullopt;
    }
    const auto password = secrets_.read_secret(root_secret_name(*server));
    if (!password) {
        refusal = {std::string(core::protocol::codes::NoPassword),
                   "root's password for MariaDB " + series + " is missing from the secure store"};
        return std::nullopt;
    }
    return core::DatabaseLogin{server->public_port, "", "root", *password};
}

}  // namespace zephrakon::service
