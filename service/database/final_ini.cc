/*
 * Builds a readable copy of the my.ini that one MariaDB series would start with and answers its
 * path. When the service has a server for the series, the text comes from server_ini_text, as it
 * does for a start; otherwise it is put together from the installed version and the stored
 * settings. Either text gets a header and replaces the final-my.ini of an earlier call.
 */
#include <system_error>

#include "core/files/file_io.h"
#include "core/mariadb/mariadb_options.h"
#include "core/mariadb/mariadb_settings.h"
#include "core/protocol/php_codes.h"
#include "core/protocol/shared_codes.h"
#include "core/settings/config_file.h"
#include "service/database/database_service.h"
#include "service/database/mariadb_start.h"

namespace zephrakon::service {

namespace fs = std::filesystem;

base::Result<fs::path> DatabaseService::final_ini(const std::string& series)
{
    std::shared_ptr<DatabaseServer> server;
    {
        // The lock covers only the lookup; the shared_ptr keeps the server alive through the file
        // work that follows.
        std::lock_guard guard(lock_);
        server = server_of_locked(series);
    }
    std::string body;
    std::string note;
    if (server) {
        // False leaves out the init-file line, which a start needs only while it sets root's
        // password.
        body = server_ini_text(*server, false);
        note = "# port=" + std::to_string(server->internal_port.load()) +
            " below is Zephrakon's own: projects connect to " + std::to_string(server->public_port) +
            ", and Zephrakon passes each connection on (and starts MariaDB when it sleeps).\n";
    } else {
        const auto install = find_installed_mariadb(installed(), series);
        // An install whose version maps to another series is refused just like a missing one.
        if (!install || core::version_to_series(install->version) != series)
            return base::refused(core::protocol::codes::NotInstalled, "MariaDB " + series + " isn't installed");
        std::optional<core::MariadbSettings> settings;
        if (const auto config = core::load_config(core::config_path(options_.data_folder))) {
            const auto all = core::read_mariadb_settings(*config, nullptr);
            if (const auto found = all.find(series); found != all.end())
                settings = found->second;
        }
        const auto paths = core::find_mariadb(install->folder, install->version, options_.data_folder);
        // No port has been chosen without a server, so the text shows the first of the range,
        // 33100.
        body = core::write_mariadb_ini(
            paths, FirstInternalPort, false,
            core::collect_mariadb_lines(options_.data_folder, series, settings ? &*settings : nullptr));
        note = "# MariaDB " + series + " isn't running for any project now; the port below is chosen when it starts.\n";
    }
    const std::string text = "# What MariaDB " + series +
        " reads when it starts. Written by Zephrakon when you ask to see it: edits here are lost "
        "and do nothing.\n"
        "# Change values in Settings > Database, or add your own lines to custom.ini beside this file.\n" +
        note + "\n" + body;
    const fs::path path = core::mariadb_custom_ini_path(options_.data_folder, series).parent_path() / "final-my.ini";
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    // An earlier call left the file without write permission, so the owner's is given back before
    // the rewrite.
    if (fs::exists(path, ignored))
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
    if (auto written = core::write_text_file(path, text); !written)
        return base::refused(core::protocol::codes::FolderUnwritable, written.error());
    // Read-only: what the user sees here is never read back.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ignored);
    return path;
}

}  // namespace zephrakon::service
