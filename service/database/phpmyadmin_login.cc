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
    return {};
}

std::optional<core::PhpMyAdminLogin> find_login(DatabaseService& databases, const PhpMyAdminLoginRequest& request,
                                                core::Refusal& refusal)
{
    core::PhpMyAdminLogin login;
    if (!request.project.empty()) {
        const auto database = databases.project_database_login(request.project, refusal, true);
        if (!database)
            return std::nullopt;
        login.series = series_on_port(databases, database->port);
        login.user = database->user;
        login.password = database->password;
        login.port = database->port;
        login.only_db = database->database;
        return login;
    }
    const auto series = core::parse_series(request.series);
    if (!series) {
        refusal = {std::string(core::protocol::codes::BadParams), "name a MariaDB series such as 11.4, or a project"};
        return std::nullopt;
    }
    const auto root = databases.root_login(*series, refusal);
    if (!root)
        return std::nullopt;
    login.series = *series;
    login.user = root->user;
    login.password = root->password;
    login.port = root->port;
    return login;
}

}  // namespace

std::optional<std::string> phpmyadmin_login(DatabaseService& databases, PhpMyAdminService& phpmyadmin,
                                            const std::string& address, const PhpMyAdminLoginRequest& request,
                                            core::Refusal& refusal)
{
    if (!request.language.empty())
        phpmyadmin.set_language(request.language);
    auto login = find_login(databases, request, refusal);
    if (!login)
        return std::nullopt;
    std::string error;
    std::vector<core::PhpMyAdminServer> servers;
    if (!phpmyadmin.write_phpmyadmin_config(error, &servers)) {
        refusal = {std::string(core::protocol::codes::PhpmyadminFailed), error};
        return std::nullopt;
    }
    for (std::size_t index = 0; index < servers.size() && !login->series.empty(); ++index) {
        if (servers[index].series == login->series && servers[index].port == login->port)
            login->server = index + 1;
    }
    if (login->server == 0) {
        refusal = {std::string(core::protocol::codes::DatabaseOff),
                   "MariaDB " + (login->series.empty() ? std::string("for this project") : login->series) +
                       " is moving to another port; try again in a few seconds"};
        return std::nullopt;
    }
    const auto token = core::make_login_token(core::phpmyadmin_paths(phpmyadmin.data_folder()).tokens, *login,
                                              std::chrono::system_clock::now());
    if (!token) {
        refusal = {std::string(core::protocol::codes::PhpmyadminFailed), token.error()};
        return std::nullopt;
    }
    return core::signon_url(address, *token, request.language);
}

}  // namespace zephrakon::service
