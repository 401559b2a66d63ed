/*
 * Turns a sign-on request into a phpMyAdmin URL that carries a login token. find_login first gets
 * the credentials from the database service, for a project or for root of a series. The phpMyAdmin
 * config is then brought up to date, and the login is matched against the servers that config
 * offers. Only a matched login gets a token.
 */
#include <chrono>

#include "core/mariadb/mariadb_settings.h"
#include "core/phpmyadmin/signon_tokens.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/phpmyadmin_codes.h"
#include "service/database/database_service.h"
#include "service/database/phpmyadmin_service.h"

namespace zephrakon::service {
namespace {

// The series whose public port the login's is, from the servers as they are now.
std::string series_on_port(DatabaseService& databases, std::uint16_t port)
{
    for (const DatabaseServerPort& server : databases.current_server_ports()) {
        if (server.port == port)
            return server.series;
    }
    // An empty series means no current server has this port; phpmyadmin_login then matches nothing
    // and refuses.
    return {};
}

base::Result<core::PhpMyAdminLogin> find_login(DatabaseService& databases, const PhpMyAdminLoginRequest& request)
{
    core::PhpMyAdminLogin login;
    // A project wins when the request names a series too.
    if (!request.project.empty()) {
        ZEPH_TRY(const auto database, databases.project_database_login(request.project, true));
        login.series = series_on_port(databases, database.port);
        login.user = database.user;
        login.password = database.password;
        login.port = database.port;
        // Only a project's login names a database; root's leaves the field as it was.
        login.only_db = database.database;
        return login;
    }
    const auto series = core::parse_series(request.series);
    if (!series)
        return base::refused(core::protocol::codes::BadParams, "name a MariaDB series such as 11.4, or a project");
    ZEPH_TRY(const auto root, databases.root_login(*series));
    login.series = *series;
    login.user = root.user;
    login.password = root.password;
    login.port = root.port;
    return login;
}

}  // namespace

base::Result<std::string> phpmyadmin_login(DatabaseService& databases, PhpMyAdminService& phpmyadmin,
                                           const std::string& address, const PhpMyAdminLoginRequest& request)
{
    // Set before the config is written, so that the file already has this request's language; an
    // empty one changes nothing.
    if (!request.language.empty())
        phpmyadmin.set_language(request.language);
    ZEPH_TRY(auto login, find_login(databases, request));
    const auto servers = phpmyadmin.write_phpmyadmin_config();
    if (!servers)
        return base::refused(core::protocol::codes::PhpmyadminFailed, servers.error());
    // Series and port must both agree, so a server that moved between the two reads isn't matched.
    // Numbers count from 1: the entry at index 0 becomes server 1, which leaves 0 to mean no
    // match.
    for (std::size_t index = 0; index < servers->size() && !login.series.empty(); ++index) {
        if ((*servers)[index].series == login.series && (*servers)[index].port == login.port)
            login.server = index + 1;
    }
    if (login.server == 0)
        return base::refused(core::protocol::codes::DatabaseOff,
                             "MariaDB " + (login.series.empty() ? std::string("for this project") : login.series) +
                                 " is moving to another port; try again in a few seconds");
    const auto token = core::make_login_token(core::phpmyadmin_paths(phpmyadmin.data_folder()).tokens, login,
                                              std::chrono::system_clock::now());
    if (!token)
        return base::refused(core::protocol::codes::PhpmyadminFailed, token.error());
    return core::signon_url(address, *token, request.language);
}

}  // namespace zephrakon::service
