#include "core/mariadb/mariadb_settings.h"
#include "core/mariadb/sql_statements.h"
#include "core/protocol/database_codes.h"
#include "core/protocol/host_codes.h"
#include "service/database/client_tools.h"
#include "service/database/database_service.h"

namespace zephrakon::service {

base::Result<std::string> DatabaseService::root_password_info(const std::string& series)
{
    auto password = secrets_.read_secret("mariadb-" + series + "/root");
    if (!password)
        return base::refused(core::protocol::codes::NoPassword,
                             "MariaDB " + series + " has no root password yet: it gets one the first time it starts");
    return std::move(*password);
}

base::Result<void> DatabaseService::change_root_password(DatabaseServer& server, const std::string& password)
{
    const ServerUse use(server);
    ZEPH_TRY_VOID(ensure_server_running(server));
    std::scoped_lock locks(server.account_lock, server.admin_lock);
    const std::string main_name = root_secret_name(server);
    const std::string new_name = main_name + "-new";
    if (auto kept = secrets_.write_secret(new_name, password); !kept)
        return base::failed("can't keep the new password: " + kept.error());
    if (auto changed = run_sql_as_root(server, core::root_password_sql(password), {password}); !changed) {
        (void)secrets_.delete_secret(new_name);
        return changed;
    }
    if (auto kept = secrets_.write_secret(main_name, password); !kept)
        return base::failed("MariaDB has the new password, but it couldn't be kept (it's under " + new_name +
                            "): " + kept.error());
    (void)secrets_.delete_secret(new_name);
    return base::succeeded();
}

base::Result<void> DatabaseService::set_root_password(const std::string& series, const std::string& password)
{
    if (const auto complaint = core::check_password_rules(password))
        return base::refused(core::protocol::codes::BadParams, *complaint);
    const auto server = find_server(series);
    if (!server)
        return series_off_refusal(installed(), series);
    if (auto changed = change_root_password(*server, password); !changed)
        return base::refused(core::protocol::codes::DatabaseFailed, changed.error());
    return base::succeeded();
}

base::Result<core::DatabaseLogin> DatabaseService::root_login(const std::string& series)
{
    const auto server = find_server(series);
    if (!server)
        return series_off_refusal(installed(), series);
    const ServerUse use(*server);
    clear_failure(*server);
    if (auto running = ensure_server_running(*server); !running)
        return base::refused(core::protocol::codes::DatabaseFailed,
                             "MariaDB " + series + " didn't start: " + running.error());
    const auto password = secrets_.read_secret(root_secret_name(*server));
    if (!password)
        return base::refused(core::protocol::codes::NoPassword,
                             "root's password for MariaDB " + series + " is missing from the secure store");
    return core::DatabaseLogin{server->public_port, "", "root", *password};
}

}  // namespace zephrakon::service
