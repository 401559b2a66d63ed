/*
 * Reads the version of the installed MariaDB server, builds a runtime folder of links to its
 * programs and data, and runs its client against a server. The version names the folder and goes
 * into the marker, unless the caller gives one of its own.
 */
#include "tests/support/debian_mariadb.h"

#include <cstdio>
#include <memory>

#include "tests/support/debian_runtimes.h"

namespace zephrakon::test {

namespace fs = std::filesystem;

std::string debian_mariadb_version()
{
    // Both programs must be there: a server without the install script counts as not installed.
    if (!fs::exists("/usr/sbin/mariadbd") || !fs::exists("/usr/bin/mariadb-install-db"))
        return {};
    // "/usr/sbin/mariadbd  Ver 10.11.19-MariaDB-0+deb12u1 for debian-linux-gnu on x86_64 (Debian 12)"
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen("/usr/sbin/mariadbd --version", "r"), ::pclose);
    if (!pipe)
        return {};
    char buffer[512] = {};
    if (std::fgets(buffer, sizeof buffer, pipe.get()) == nullptr)
        return {};
    const std::string line = buffer;
    const auto at = line.find("Ver ");
    if (at == std::string::npos)
        return {};
    const auto end = line.find('-', at);
    // Skips the four characters of "Ver " and stops before the first dash: "Ver 10.11.19-MariaDB"
    // gives the 8 characters "10.11.19".
    return line.substr(at + 4, end - at - 4);
}

fs::path make_debian_mariadb_runtime(const fs::path& runtimes, const std::string& own_version)
{
    const std::string version = own_version.empty() ? debian_mariadb_version() : own_version;
    const fs::path folder = runtimes / "mariadb" / version;
    fs::create_directories(folder / "bin");
    fs::create_directories(folder / "sbin");
    fs::create_directories(folder / "share");
    fs::create_directories(folder / "lib" / "mysql");
    fs::create_symlink("/usr/sbin/mariadbd", folder / "bin" / "mariadbd");
    fs::create_symlink("/usr/sbin/mariadbd", folder / "sbin" / "mariadbd");
    for (const char* program :
         {"mariadb", "mariadb-admin", "mariadb-dump", "mariadb-install-db", "my_print_defaults", "resolveip"})
        if (fs::exists(fs::path("/usr/bin") / program))
            fs::create_symlink(fs::path("/usr/bin") / program, folder / "bin" / program);
    fs::create_symlink("/usr/share/mysql", folder / "share" / "mysql");
    fs::create_symlink("/usr/lib/mysql/plugin", folder / "lib" / "mysql" / "plugin");
    write_runtime_marker(folder, "mariadb", version);
    return folder;
}

ProgramRun mariadb_query(std::uint16_t port, const std::string& user, const std::string& password,
                         const std::string& sql)
{
    // The client accepts --no-defaults only as its first argument; it keeps option files of the
    // machine from changing the run. The password travels in the environment, so it doesn't show
    // in the argument list.
    return run_program("/usr/bin/mariadb",
                       {"--no-defaults", "--protocol=TCP", "--host=127.0.0.1", "--port=" + std::to_string(port),
                        "--user=" + user, "--batch", "--skip-column-names", "-e", sql},
                       {{"MYSQL_PWD", password}});
}

}  // namespace zephrakon::test
