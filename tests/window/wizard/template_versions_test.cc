/*
 * Checks which version menus a template leads to and which entry each one starts on, given the
 * installed runtimes, those on offer and the user's defaults. Templates are built from a small
 * config text through the same reader that takes the service's reply, and the menus are flattened
 * to short strings so that a row can be compared as a whole. The last check covers reading the
 * offered list itself.
 */
#include "window/wizard/template_versions.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;

TemplateInfo template_with(const std::string& config)
{
    // An empty config text leaves the key out altogether, which is not the same as an empty
    // object.
    auto result = json{{"templates", json::array({json{{"id", "t"}, {"title", {{"en", "T"}}}}})}};
    if (!config.empty())
        result["templates"][0]["config"] = json::parse(config);
    return read_templates_reply(result, UiLanguage::english).at(0);
}

// Each menu as "key:label of the chosen entry".
std::vector<std::string> picks(const std::vector<VersionRow>& menus)
{
    std::vector<std::string> out;
    // A chosen index beyond the choices prints as a dash instead of reading out of range, so it
    // fails as a plain mismatch.
    for (const auto& menu : menus)
        out.push_back(menu.key + ":" + (menu.chosen < menu.choices.size() ? menu.choices[menu.chosen].label : "-"));
    return out;
}

TEST(TemplateVersions, AskOnlyForWhatTheTemplateNamesAndPreferInstalledSeries)
{
    // Versions count by series: 8.3.9 and 8.3.2 are both 8.3, and Node goes by its first number,
    // so 20.1.0 is 20.
    const RuntimeInfo installed{{"php", {"8.4.1", "8.3.9", "8.3.2"}}, {"node", {"20.1.0"}}, {"mariadb", {"11.4.2"}}};
    // A template that names PHP, even as null, also gets database and web menus, while Node or a
    // database alone gets just its own. For PHP 8.2, which isn't installed, the start is 8.4, the
    // newest installed; a default of 8.3 wins because it is installed and newer than the
    // template's; a default of 8.5 is passed over and 8.4 stands again.
    struct Row {
        const char* name;
        std::string config;
        RuntimeDefaults defaults;
        std::vector<std::string> expected;
    } rows[] = {
        {"no config: no Versions step", "", {}, {}},
        {"node only", R"({"node": "22"})", {}, {"node:22 (not installed)"}},
        {"php null with node: None first",
         R"({"php": null, "node": "20"})",
         {},
         {"php:None", "database:None", "web:nginx", "node:20"}},
        {"a missing 8.2 moves to the newest installed",
         R"({"php": "8.2"})",
         {},
         {"php:8.4", "database:None", "web:nginx"}},
        {"the installed default wins",
         R"({"php": "8.2"})",
         {{"php", "8.3"}},
         {"php:8.3", "database:None", "web:nginx"}},
        {"a default that isn't installed is never chosen",
         R"({"php": "8.2"})",
         {{"php", "8.5"}},
         {"php:8.4", "database:None", "web:nginx"}},
        {"a template newer than the default keeps its own",
         R"({"php": "8.4"})",
         {{"php", "8.3"}},
         {"php:8.4", "database:None", "web:nginx"}},
        {"mariadb and apache",
         R"({"php": "8.3", "database": "mariadb-11.4", "web": "apache"})",
         {},
         {"php:8.3", "database:MariaDB 11.4", "web:Apache"}},
        {"another database kind", R"({"database": "mysql-8.0"})", {}, {"database:MySQL 8.0"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // No offered list is passed, so Node 22, with only 20 installed, stays chosen and is
        // labelled as not installed.
        auto menus =
            template_version_menus(template_with(row.config), installed, {}, UiLanguage::english, row.defaults);
        EXPECT_EQ(picks(menus), row.expected);
    }
}

// A series this platform's runtime list has no build of (Debian's list has PHP 8.2 and MariaDB
// 10.11) is never preselected while an installed or offered one can be had.
TEST(TemplateVersions, ASeriesTheListDoesNotOfferGivesWayToOneThatCanBeHad)
{
    const RuntimeInfo debian{{"php", {"8.2.37"}}, {"mariadb", {"10.11.19"}}, {"node", {"18.19.0"}}};
    // The template asks for PHP 8.5, MariaDB 11.4 and Node 24 throughout. Where the list offers
    // 8.5.1, the template's 8.5 stays even though 8.2 is installed; where it offers only 8.2.37,
    // the choice falls to 8.2. An empty list rules nothing out.
    struct Row {
        const char* name;
        RuntimeInfo installed;
        RuntimeInfo offered;
        std::vector<std::string> expected;
    } rows[] = {
        {"the installed series, not the one without a build",
         {{"php", {"8.2.37"}}},
         debian,
         {"php:8.2", "database:MariaDB 10.11 (not installed)", "web:nginx", "node:18 (not installed)"}},
        {"nothing installed: the offered series",
         {},
         debian,
         {"php:8.2 (not installed)", "database:MariaDB 10.11 (not installed)", "web:nginx", "node:18 (not installed)"}},
        {"an offered series of the template's own stays",
         {{"php", {"8.2.37"}}},
         {{"php", {"8.5.1", "8.2.37"}}, {"mariadb", {"11.4.2"}}, {"node", {"24.1.0"}}},
         {"php:8.5 (not installed)", "database:MariaDB 11.4 (not installed)", "web:nginx", "node:24 (not installed)"}},
        {"no list yet: the template's series",
         {},
         {},
         {"php:8.5 (not installed)", "database:MariaDB 11.4 (not installed)", "web:nginx", "node:24 (not installed)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto menus =
            template_version_menus(template_with(R"({"php": "8.5", "database": "mariadb-11.4", "node": "24"})"),
                                   row.installed, row.offered, UiLanguage::english, {});
        EXPECT_EQ(picks(menus), row.expected);
    }
    const json list = {{"available",
                        {{{"name", "php"}, {"version", "8.2.37"}, {"variant", ""}},
                         {{"name", "php"}, {"version", "8.3.1"}, {"variant", "ts"}},
                         {{"name", "php"}, {"version", "8.2.40"}, {"variant", "nts"}},
                         {{"name", "node"}, {"version", "18.19.0"}}}}};
    // The build with variant ts is dropped, so 8.3.1 is missing, while nts, an empty variant and
    // no variant at all are kept. The result puts 8.2.40 before 8.2.37 although the list has them
    // the other way round.
    EXPECT_EQ(read_offered_runtimes(list), (RuntimeInfo{{"php", {"8.2.40", "8.2.37"}}, {"node", {"18.19.0"}}}));
}

}  // namespace
}  // namespace zephrakon::window
