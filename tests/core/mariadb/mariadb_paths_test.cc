#include "core/mariadb/mariadb_paths.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

TEST(MariadbPaths, SeriesOfVersions)
{
    const struct {
        const char* version;
        const char* series;
    } rows[] = {
        {"11.4.5", "11.4"}, {"10.11.10", "10.11"}, {"11.04", "11.4"}, {"11", ""}, {"abc", ""}, {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        EXPECT_EQ(version_to_series(row.version), row.series);
    }
}

TEST(MariadbPaths, ProgramsAreLookedForInEveryFolderByName)
{
    test::TempFolder folder;
    folder.write("both/bin/mariadbd", "");
    folder.write("both/bin/mysqld", "");
    folder.write("split/sbin/mariadbd", "");
    folder.write("split/bin/mysqld", "");
    folder.write("old/scripts/mysql_install_db", "");
    fs::create_directories(folder / "linked" / "bin");
    fs::create_symlink("/bin/true", folder / "linked" / "bin" / "mariadbd");

    EXPECT_EQ(find_mariadb(folder / "both", "11.4.5", folder / "d").server, folder / "both" / "bin" / "mariadbd");
    EXPECT_EQ(find_mariadb(folder / "split", "11.4.5", folder / "d").server, folder / "split" / "bin" / "mysqld");
    EXPECT_EQ(find_mariadb(folder / "old", "11.4.5", folder / "d").install_db,
              folder / "old" / "scripts" / "mysql_install_db");
    // A link doesn't count: the first candidate stands, and running it reports it missing.
    EXPECT_EQ(find_mariadb(folder / "linked", "11.4.5", folder / "d").server, folder / "linked" / "bin" / "mariadbd");
    EXPECT_EQ(find_mariadb(folder / "old", "11.4.5", folder / "d").client, folder / "old" / "bin" / "mariadb");
}

TEST(MariadbPaths, SeriesFilesLieUnderTheDataFolder)
{
    const MariadbPaths paths = find_mariadb("/opt/m", "11.4.5", "/d");
    EXPECT_EQ(paths.home, fs::path("/d/data/mariadb-11.4"));
    EXPECT_EQ(paths.datadir, fs::path("/d/data/mariadb-11.4/data"));
    EXPECT_EQ(paths.my_ini, fs::path("/d/data/mariadb-11.4/my.ini"));
    EXPECT_EQ(paths.installed_marker, fs::path("/d/data/mariadb-11.4/installed"));
    EXPECT_EQ(paths.error_log, fs::path("/d/data/mariadb-11.4/data/mariadbd.err"));
    EXPECT_EQ(paths.pid_file, fs::path("/d/data/mariadb-11.4/data/mariadbd.pid"));
    EXPECT_EQ(paths.init_file, fs::path("/d/data/mariadb-11.4/data/init.sql"));
    EXPECT_EQ(paths.socket, fs::path("/d/data/mariadb-11.4/data/mariadbd.sock"));
}

TEST(MariadbPaths, LongSocketPathMovesToAShortFolder)
{
    const std::string deep = "/d/" + std::string(120, 'x');
    const MariadbPaths paths = find_mariadb("/opt/m", "11.4.5", deep);
    EXPECT_LE(paths.socket.native().size(), MaxSocketPathBytes);
    EXPECT_TRUE(paths.socket.native().starts_with("/tmp/zephrakon-")) << paths.socket;
    EXPECT_NE(paths.socket, find_mariadb("/opt/m", "11.4.5", deep + "y").socket);
}

TEST(MariadbPaths, InitializedNeedsBothMarkers)
{
    test::TempFolder folder;
    const MariadbPaths paths = find_mariadb(folder / "m", "10.11.6", folder.path());
    EXPECT_FALSE(mariadb_initialized(paths));
    fs::create_directories(paths.datadir / "mysql");
    EXPECT_FALSE(mariadb_initialized(paths));
    folder.write("data/mariadb-10.11/installed", "1\n");
    EXPECT_TRUE(mariadb_initialized(paths));
}

TEST(MariadbPaths, ArgumentsAndIniText)
{
    const MariadbPaths paths = find_mariadb("/opt/m", "11.4.5", "/d");
    EXPECT_EQ(mariadb_arguments(paths, 33150),
              (std::vector<std::string>{"--port=33150", "--bind-address=127.0.0.1", "--skip-grant-tables=0",
                                        "--skip-networking=0", "--loose-named-pipe=0", "--loose-shared-memory=0"}));
    const std::string tail =
        "\n# Set by Zephrakon: where MariaDB keeps its files, and 127.0.0.1 only on Zephrakon's port.\n"
        "[mysqld]\n"
        "basedir=\"/opt/m\"\n"
        "datadir=\"/d/data/mariadb-11.4/data\"\n"
        "port=33150\n"
        "bind-address=127.0.0.1\n"
        "socket=\"/d/data/mariadb-11.4/data/mariadbd.sock\"\n"
        "pid-file=mariadbd.pid\n"
        "log-error=mariadbd.err\n";
    const std::string end = "skip-grant-tables=0\nskip-networking=0\nloose-named-pipe=0\nloose-shared-memory=0\n\n"
                            "[client]\nport=33150\n";
    const std::string head = "# Written by Zephrakon for its MariaDB 11.4. It is rewritten at every start.\n"
                             "[mysqld]\n"
                             "character_set_server=utf8mb4\n"
                             "collation_server=utf8mb4_unicode_ci\n"
                             "innodb_buffer_pool_size=64M\n"
                             "skip-name-resolve\n";
    EXPECT_EQ(write_mariadb_ini(paths, 33150, false, std::nullopt), head + tail + end);
    EXPECT_EQ(write_mariadb_ini(paths, 33150, true, MariadbLines{}), head + tail + "init-file=init.sql\n" + end);

    MariadbLines lines;
    lines.ini = {{"max_connections", "300"}, {"innodb_log_file_size", "1G"}};
    lines.custom = "a=1\n\nb=2\n" + std::string(1101, 'x') + "\n";
    EXPECT_EQ(write_mariadb_ini(paths, 33150, false, lines),
              head +
                  "\n# Settings > Database (config.json)\ninnodb_log_file_size=1G\nmax_connections=300\n"
                  "\n# Your own lines (custom.ini)\na=1\n\nb=2\n" +
                  tail + end);
}

}  // namespace
}  // namespace zephrakon::core
