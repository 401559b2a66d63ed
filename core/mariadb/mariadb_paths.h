#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One installed MariaDB seen as the program of one series, its server's files under the data
// folder, its command line and the text of its my.ini. Pure but for the look at program files and
// set-up markers; safe on any thread.
namespace zephrakon::core {

struct MariadbPaths {
    std::string series;                      // 11.4 of 11.4.5
    std::filesystem::path install;           // the installed MariaDB's folder
    std::filesystem::path server;            // mariadbd
    std::filesystem::path install_db;        // mariadb-install-db
    std::filesystem::path admin;             // mariadb-admin
    std::filesystem::path client;            // mariadb
    std::filesystem::path dump;              // mariadb-dump
    std::filesystem::path home;              // <data>/data/mariadb-<series>
    std::filesystem::path datadir;           // home/data
    std::filesystem::path my_ini;            // home/my.ini
    std::filesystem::path error_log;         // datadir/mariadbd.err
    std::filesystem::path pid_file;          // datadir/mariadbd.pid
    std::filesystem::path init_file;         // datadir/init.sql
    std::filesystem::path installed_marker;  // home/installed
    // The server's Unix socket, which it opens beside TCP: datadir/mariadbd.sock, or a short path
    // in a folder of the user's own when that would pass the 107 bytes a socket path may have.
    std::filesystem::path socket;
};

// The user's values for my.ini, already checked: options from Settings > Database (normal names,
// byte order) and the checked text of the series' custom.ini (LF lines, empty for none).
struct MariadbLines {
    std::map<std::string, std::string> ini;
    std::string custom;
};

// Longest socket path the system takes (sun_path holds 108 bytes with its terminating zero).
inline constexpr std::size_t MaxSocketPathBytes = 107;

// The major and minor number of a version joined by a dot (10.11.10 -> 10.11); empty when the
// text isn't a version of at least two numbers.
[[nodiscard]] std::string version_to_series(std::string_view version);

// The first of folder/name over every folder, then every name, that is a regular file (links do
// not count); the first candidate when none is.
[[nodiscard]] std::filesystem::path find_tool(const std::vector<std::filesystem::path>& folders,
                                              const std::vector<std::string_view>& names);

// The record of an install of `version` in `install` for the data folder `data_folder`.
[[nodiscard]] MariadbPaths find_mariadb(const std::filesystem::path& install, std::string_view version,
                                        const std::filesystem::path& data_folder);

// True when datadir/mysql is a folder and the installed marker exists; links are not followed.
[[nodiscard]] bool mariadb_initialized(const MariadbPaths& paths);

// The server's arguments after --defaults-file.
[[nodiscard]] std::vector<std::string> mariadb_arguments(const MariadbPaths& paths, std::uint16_t port);

// The option values every my.ini starts with: character set, collation and buffer pool size.
[[nodiscard]] const std::vector<std::pair<std::string, std::string>>& mariadb_default_options();

// The whole my.ini for the server on `port`, LF line ends; the init-file line only when asked.
[[nodiscard]] std::string write_mariadb_ini(const MariadbPaths& paths, std::uint16_t port, bool with_init_file,
                                            const std::optional<MariadbLines>& lines);

}  // namespace zephrakon::core
