#include "core/mariadb/mariadb_options.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/mariadb/mariadb_settings.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

constexpr const char* NetworkRefusal =
    " can't be set: Zephrakon keeps MariaDB on this computer only (127.0.0.1), reached through its own port";
constexpr const char* ReachRefusal =
    " can't be set here: Zephrakon chooses how MariaDB is reached (change the port in Settings > Database)";
constexpr const char* NoPasswordRefusal = " can't be set: it would let anyone in without a password";
constexpr const char* KeptFilesRefusal =
    " is set by Zephrakon (where MariaDB keeps its files and logs) and can't be changed";

TEST(MariadbOptions, OptionNames)
{
    const struct {
        const char* name;
        std::string option;
        std::string error;  // empty: allowed
    } rows[] = {
        {"bind address with blanks", " bind-address ", std::string("bind-address") + NetworkRefusal},
        {"loose port", "loose-port", std::string("loose-port") + ReachRefusal},
        {"loose twice", "loose-loose-port", std::string("loose-loose-port") + ReachRefusal},
        {"capital port", "Port", std::string("Port") + ReachRefusal},
        {"maximum port", "maximum-port", std::string("maximum-port") + ReachRefusal},
        {"skip networking", "skip-networking", std::string("skip-networking") + NetworkRefusal},
        {"enable networking", "enable-networking", std::string("enable-networking") + NetworkRefusal},
        {"skip grant tables", "skip-grant-tables", std::string("skip-grant-tables") + NoPasswordRefusal},
        {"disable grant tables", "disable-grant-tables", std::string("disable-grant-tables") + NoPasswordRefusal},
        {"init file", "init-file", std::string("init-file") + NoPasswordRefusal},
        {"wsrep", "wsrep_on", std::string("wsrep_on") + NetworkRefusal},
        {"abbreviated datadir", "datad", std::string("datad") + KeptFilesRefusal},
        {"abbreviated general log file", "general_log_f", std::string("general_log_f") + KeptFilesRefusal},
        {"socket", "socket", std::string("socket") + ReachRefusal},
        {"general log", "general_log", ""},
        {"slow query log", "slow_query_log", ""},
        {"innodb buffer pool", "innodb_buffer_pool_size", ""},
        {"skip name resolve", "skip-name-resolve", ""},
        {"max connections", "max-connections", ""},
        {"empty", "", "\"\" isn't a my.ini option name (letters, digits, _ and -)"},
        {"leading dash", "-x", "\"-x\" isn't a my.ini option name (letters, digits, _ and -)"},
        {"dot", "a.b", "\"a.b\" isn't a my.ini option name (letters, digits, _ and -)"},
        {"65 letters", std::string(65, 'a'),
         "\"" + std::string(64, 'a') + "...\" isn't a my.ini option name (letters, digits, _ and -)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(check_option_name(row.option).value_or(""), row.error);
    }
}

TEST(MariadbOptions, OptionValues)
{
    EXPECT_EQ(check_option_value(""), std::nullopt);
    EXPECT_EQ(check_option_value("caf\xC3\xA9"), std::nullopt);
    EXPECT_EQ(check_option_value(std::string(1000, 'v')), std::nullopt);
    EXPECT_EQ(check_option_value(std::string(1001, 'v')).value_or(""), "the value is longer than 1000 characters");
    EXPECT_EQ(check_option_value("a\tb").value_or(""), "the value must be one line, with no control characters");
    EXPECT_EQ(check_option_value("a\x7f").value_or(""), "the value must be one line, with no control characters");
}

TEST(MariadbOptions, CustomIniLeavesRefusedLinesOutWithNumberedComments)
{
    const CustomIniCheck check = check_custom_ini("\xEF\xBB\xBF# mine\r\n"
                                                  "[mysqld]\r\n"
                                                  "bind-address = 0.0.0.0\r\n"
                                                  " max-connections = 300 \r\n"
                                                  "!includedir /etc\n"
                                                  "[client-server]\n"
                                                  "[my group]\n"
                                                  "[]\n"
                                                  "key = a\tb\n"
                                                  "skip-name-resolve\n"
                                                  "\n"
                                                  "; note\n"
                                                  "general_log=\t1");
    EXPECT_EQ(check.text,
              "[mysqld]\n"
              "# Zephrakon left out line 3\n"
              "max-connections=300\n"
              "# Zephrakon left out line 5\n"
              "[client-server]\n"
              "# Zephrakon left out line 7\n"
              "# Zephrakon left out line 8\n"
              "# Zephrakon left out line 9\n"
              "skip-name-resolve\n"
              "general_log=1\n");
    EXPECT_EQ(check.problems,
              (std::vector<std::string>{
                  std::string("line 3: bind-address") + NetworkRefusal,
                  "line 5: !include can't be used: every line must be here, where Zephrakon can check it",
                  "line 7: a group is written as [name]",
                  "line 8: a group is written as [name]",
                  "line 9: key: the value must be one line, with no control characters",
              }));
    EXPECT_EQ(check.keys, (std::vector<std::string>{"general_log", "max_connections", "skip_name_resolve"}));
}

TEST(MariadbOptions, LongLinesCountTheirCarriageReturn)
{
    const std::string line = "zz=" + std::string(997, 'v');
    EXPECT_TRUE(check_custom_ini(line + "\n").problems.empty());
    EXPECT_EQ(check_custom_ini(line + "\r\n").problems,
              (std::vector<std::string>{"line 1: the line is longer than 1000 characters"}));
}

TEST(MariadbOptions, CustomIniFileIsMadeOnceAndTheBareHeaderCountsAsEmpty)
{
    test::TempFolder data;
    std::string error;
    ASSERT_TRUE(test::kept(ensure_custom_ini(data.path(), "11.4"), error)) << error;
    const fs::path path = data / "mariadb" / "11.4" / "custom.ini";
    EXPECT_EQ(test::read_text(path), custom_ini_header("11.4"));
    EXPECT_EQ(load_custom_ini(data.path(), "11.4"), "");
    data.write("mariadb/11.4/custom.ini", custom_ini_header("11.4") + "port=1\n");
    ASSERT_TRUE(test::kept(ensure_custom_ini(data.path(), "11.4"), error));
    EXPECT_EQ(load_custom_ini(data.path(), "11.4"), custom_ini_header("11.4") + "port=1\n");

    MariadbSettings settings;
    settings.ini = {{"max_connections", "300"}, {"bind_address", "0.0.0.0"}};
    const MariadbLines lines = collect_mariadb_lines(data.path(), "11.4", &settings);
    EXPECT_EQ(lines.ini, (std::map<std::string, std::string>{{"max_connections", "300"}}));
    EXPECT_EQ(lines.custom, "# Zephrakon left out line 7\n");
}

TEST(MariadbOptions, LinkedCustomIniIsLeftAloneAndReadsEmpty)
{
    test::TempFolder data;
    const fs::path target = data.write("elsewhere.ini", "max_connections=5\n");
    fs::create_directories(data / "mariadb" / "11.4");
    fs::create_symlink(target, data / "mariadb" / "11.4" / "custom.ini");
    std::string error;
    EXPECT_TRUE(test::kept(ensure_custom_ini(data.path(), "11.4"), error));
    EXPECT_EQ(test::read_text(target), "max_connections=5\n");
    EXPECT_EQ(load_custom_ini(data.path(), "11.4"), "");
}

}  // namespace
}  // namespace zephrakon::core
