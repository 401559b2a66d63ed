/*
 * Works out where one installed MariaDB and its series' server files lie, then builds the command
 * line and my.ini text that tie the server to those places. find_mariadb comes first: the record
 * it returns is what mariadb_initialized looks at and what write_mariadb_ini turns into lines. The
 * port isn't part of that record, so mariadb_arguments and write_mariadb_ini must be given the
 * same one. Nothing here creates a folder or writes a file; callers do that with the paths and the
 * text.
 */
#include "core/mariadb/mariadb_paths.h"

#include <system_error>

#include "core/digest/sha256.h"
#include "core/encodings/base64_hex.h"
#include "core/encodings/conf_string.h"
#include "core/encodings/text_paths.h"
#include "core/numbers/version.h"
#include "core/settings/data_folder.h"
#include "platform/channel/channel_socket.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// A line of custom.ini longer than this is not written (the check refuses it anyway).
constexpr std::size_t MaxCustomLineBytes = 1100;

// A path as an option file value: its UTF-8 text in double quotes, '"' and '\' escaped by '\' as
// MariaDB reads them there (a Linux file name may hold both; '#' is no comment inside quotes).
std::string option_path_text(const fs::path& path)
{
    return backslash_quoted(path_to_utf8(path), "\"\\");
}

// Looks at the entry itself, so a link to a program doesn't count. A failed lookup gives another
// file type and thus false, without an exception.
bool is_plain_file(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

// A socket path short enough for the system: in the data folder when it fits, else in a folder
// of this user's own under /tmp, named after the series folder so two data folders never meet.
fs::path socket_path(const fs::path& datadir, const fs::path& home, const std::string& series)
{
    fs::path inside = datadir / "mariadbd.sock";
    // The size counts bytes, not characters. "/mariadbd.sock" takes 14 of the 107, so a datadir of
    // up to 93 bytes keeps its socket inside.
    if (inside.native().size() <= MaxSocketPathBytes)
        return inside;
    // The same home gives the same tag at every call, so the socket path stays put between starts.
    // Six digest bytes make 12 hex digits: for user 1000 and series 11.4 the whole path is 50
    // bytes long.
    const auto digest = sha256(home.native());
    const std::string tag = hex_encode(std::string_view(reinterpret_cast<const char*>(digest.data()), 6));
    return fs::path("/tmp") / ("zephrakon-" + std::to_string(platform::current_user_id())) /
        ("mariadb-" + series + "-" + tag + ".sock");
}

}  // namespace

std::string version_to_series(std::string_view version)
{
    const auto parsed = parse_version(version);
    if (!parsed || parsed->parts.size() < 2)
        return {};
    return std::to_string(parsed->parts[0]) + "." + std::to_string(parsed->parts[1]);
}

// The folder outweighs the name: bin/mysqld is taken before sbin/mariadbd. The fallback path names
// a file that wasn't found, so a caller must still check it before running it.
fs::path find_tool(const std::vector<fs::path>& folders, const std::vector<std::string_view>& names)
{
    for (const fs::path& folder : folders)
        for (const std::string_view name : names)
            if (is_plain_file(folder / name))
                return folder / name;
    if (folders.empty() || names.empty())
        return {};
    return folders.front() / names.front();
}

// The order matters: the series names home, home holds datadir, and the socket's length depends on
// datadir.
MariadbPaths find_mariadb(const fs::path& install, std::string_view version, const fs::path& data_folder)
{
    MariadbPaths paths;
    paths.series = version_to_series(version);
    paths.install = install;
    const fs::path bin = install / "bin";
    paths.server = find_tool({bin, install / "sbin"}, {"mariadbd", "mysqld"});
    paths.install_db = find_tool({bin, install / "scripts"}, {"mariadb-install-db", "mysql_install_db"});
    paths.admin = find_tool({bin}, {"mariadb-admin", "mysqladmin"});
    paths.client = find_tool({bin}, {"mariadb", "mysql"});
    paths.dump = find_tool({bin}, {"mariadb-dump", "mysqldump"});
    paths.home = DataFolder(data_folder).mariadb_home(paths.series);
    paths.datadir = paths.home / "data";
    paths.my_ini = paths.home / "my.ini";
    paths.error_log = paths.datadir / "mariadbd.err";
    paths.pid_file = paths.datadir / "mariadbd.pid";
    paths.init_file = paths.datadir / "init.sql";
    paths.installed_marker = paths.home / "installed";
    paths.socket = socket_path(paths.datadir, paths.home, paths.series);
    return paths;
}

// The mysql folder alone isn't enough, so a set-up that made it but left no marker counts as not
// done. The marker may be an entry of any kind; one that can't be looked at counts as missing.
bool mariadb_initialized(const MariadbPaths& paths)
{
    std::error_code error;
    if (fs::symlink_status(paths.datadir / "mysql", error).type() != fs::file_type::directory)
        return false;
    const auto marker = fs::symlink_status(paths.installed_marker, error);
    return !error && fs::exists(marker);
}

// MariaDB reads the command line after its option files and the last value wins, so these hold
// against whatever my.ini says. The loose- prefix makes a server that doesn't know the option warn
// instead of refusing to start, as named pipes and shared memory exist only on Windows.
std::vector<std::string> mariadb_arguments(const MariadbPaths&, std::uint16_t port)
{
    return {"--port=" + std::to_string(port), "--bind-address=127.0.0.1",
            "--skip-grant-tables=0",          "--skip-networking=0",
            "--loose-named-pipe=0",           "--loose-shared-memory=0"};
}

const std::vector<std::pair<std::string, std::string>>& mariadb_default_options()
{
    static const std::vector<std::pair<std::string, std::string>> DefaultMariadbOptions{
        {"character_set_server", "utf8mb4"},
        {"collation_server", "utf8mb4_unicode_ci"},
        {"innodb_buffer_pool_size", "64M"},
    };
    return DefaultMariadbOptions;
}

// The order of the blocks decides who wins, since MariaDB takes the last value of a repeated
// option: defaults, config.json, custom.ini, then the service's own lines. With
// innodb_buffer_pool_size=256M in config.json, the 64M above it has no effect.
std::string write_mariadb_ini(const MariadbPaths& paths, std::uint16_t port, bool with_init_file,
                              const std::optional<MariadbLines>& lines)
{
    std::string text = "# Written by Zephrakon for its MariaDB " + paths.series + ". It is rewritten at every start.\n";
    text += "[mysqld]\n";
    for (const auto& [name, value] : mariadb_default_options())
        text += name + "=" + value + "\n";
    text += "skip-name-resolve\n";
    if (lines && !lines->ini.empty()) {
        text += "\n# Settings > Database (config.json)\n";
        for (const auto& [name, value] : lines->ini)
            text += name + "=" + value + "\n";
    }
    if (lines && !lines->custom.empty()) {
        text += "\n# Your own lines (custom.ini)\n";
        // A last line without a line feed is written too, with one added; a text that ends in a
        // line feed adds no extra empty line.
        std::string_view rest = lines->custom;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            if (line.size() <= MaxCustomLineBytes)
                text += std::string(line) + "\n";
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }
    text += "\n# Set by Zephrakon: where MariaDB keeps its files, and 127.0.0.1 only on Zephrakon's port.\n";
    // The group is named again so that the lines below reach the server whatever group the custom
    // lines ended in.
    text += "[mysqld]\n";
    // The install's own share/ and plugin folders, wherever the runtime was unpacked.
    text += "basedir=" + option_path_text(paths.install) + "\n";
    text += "datadir=" + option_path_text(paths.datadir) + "\n";
    text += "port=" + std::to_string(port) + "\n";
    text += "bind-address=127.0.0.1\n";
    text += "socket=" + option_path_text(paths.socket) + "\n";
    // Bare names are enough here because the server takes them relative to datadir, where all
    // three files lie.
    text += "pid-file=" + path_to_utf8(paths.pid_file.filename()) + "\n";
    text += "log-error=" + path_to_utf8(paths.error_log.filename()) + "\n";
    if (with_init_file)
        text += "init-file=" + path_to_utf8(paths.init_file.filename()) + "\n";
    text += "skip-grant-tables=0\n";
    text += "skip-networking=0\n";
    text += "loose-named-pipe=0\n";
    text += "loose-shared-memory=0\n";
    // MariaDB's client programs read this group, so one started with this file finds the server's
    // port.
    text += "\n[client]\n";
    text += "port=" + std::to_string(port) + "\n";
    return text;
}

}  // namespace zephrakon::core
