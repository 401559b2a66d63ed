#include "core/mariadb/mariadb_settings.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

using nlohmann::json;

AppConfig config_with(const json& mariadb)
{
    AppConfig config;
    config.other = json{{"mariadb", mariadb}};
    return config;
}

TEST(MariadbSettings, ReadingWarnsOfWhatItLeavesOut)
{
    const struct {
        const char* name;
        json mariadb;
        std::vector<std::string> warnings;
    } rows[] = {
        {"an array", json::array(), {"config.json: mariadb must be an object such as {\"11.4\": {...}}"}},
        {"not a series", {{"11", json::object()}}, {"config.json: mariadb 11 isn't a MariaDB series such as 11.4"}},
        {"not an object", {{"11.4", 3}}, {"config.json: mariadb 11.4 must be an object"}},
        {"float port",
         {{"11.4", {{"port", 3306.0}}}},
         {"config.json: mariadb 11.4 port must be a number from 1024 to 65535"}},
        {"low port",
         {{"11.4", {{"port", 80}}}},
         {"config.json: mariadb 11.4 port must be a number from 1024 to 65535"}},
        {"high port",
         {{"11.4", {{"port", 70000}}}},
         {"config.json: mariadb 11.4 port must be a number from 1024 to 65535"}},
        {"null port", {{"11.4", {{"port", nullptr}}}}, {}},
        {"null keep_running",
         {{"11.4", {{"keep_running", nullptr}}}},
         {"config.json: mariadb 11.4 keep_running must be true or false"}},
        {"null ini",
         {{"11.4", {{"ini", nullptr}}}},
         {"config.json: mariadb 11.4 ini must be an object of text values"}},
        {"number value",
         {{"11.4", {{"ini", {{"max_connections", 5}}}}}},
         {"config.json: mariadb 11.4 ini max_connections is left out"}},
        {"refused name",
         {{"11.4", {{"ini", {{"bind-address", "0.0.0.0"}}}}}},
         {"config.json: mariadb 11.4 ini bind-address is left out"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> warnings;
        const auto all = read_mariadb_settings(config_with(row.mariadb), &warnings);
        EXPECT_EQ(warnings, row.warnings);
        for (const auto& [series, settings] : all) {
            EXPECT_FALSE(settings.port);
            EXPECT_TRUE(settings.ini.empty());
        }
    }
}

TEST(MariadbSettings, ReadingNormalizesSeriesAndNames)
{
    const auto all = read_mariadb_settings(
        config_with({{"11.04", {{"port", 3310}, {"keep_running", true}}},
                     {"11.4", {{"port", 3320}}},
                     {"10.11", {{"ini", {{"Max-Connections", "100"}, {"max_connections", "300"}}}}}}),
        nullptr);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at("11.4").port, 3310);
    EXPECT_TRUE(all.at("11.4").keep_running);
    EXPECT_EQ(all.at("10.11").ini, (std::map<std::string, std::string>{{"max_connections", "300"}}));
}

TEST(MariadbSettings, ApplyingWritesOnlyWhatDiffersFromTheDefaults)
{
    AppConfig config = config_with({{"11.04", {{"port", 3310}}}, {"11.4", {{"note", "mine"}}}});
    MariadbSettings settings;
    settings.port = 3400;
    settings.ini = {{"max_connections", "300"}};
    apply_mariadb_change(config, "11.4", settings);
    EXPECT_EQ(config.other["mariadb"],
              json({{"11.4", {{"note", "mine"}, {"port", 3400}, {"ini", {{"max_connections", "300"}}}}}}));

    AppConfig lone = config_with({{"11.4", {{"port", 3310}}}});
    apply_mariadb_change(lone, "11.4", MariadbSettings{});
    EXPECT_FALSE(lone.other.contains("mariadb"));
}

TEST(MariadbSettings, SeriesAndPasswordRules)
{
    EXPECT_EQ(parse_series("011.4").value_or(""), "11.4");
    EXPECT_FALSE(parse_series("11"));
    EXPECT_FALSE(parse_series("11.4.2"));

    const struct {
        const char* name;
        std::string password;
        std::string error;
    } rows[] = {
        {"100 printable", std::string(100, '~'), ""},
        {"101", std::string(101, 'a'), "the password must be at most 100 characters long"},
        {"seven with a space", "abc def", "the password must be at least 8 characters long"},
        {"a space", "abcd efgh", "the password may use English letters, digits and symbols, with no spaces"},
        {"accented",
         "abcd\xC3\xA9"
         "fgh",
         "the password may use English letters, digits and symbols, with no spaces"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(check_password_rules(row.password).value_or(""), row.error);
    }
}

}  // namespace
}  // namespace zephrakon::core
