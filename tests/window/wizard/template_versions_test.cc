#include "window/wizard/template_versions.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;

TemplateInfo template_with(const std::string& config)
{
    auto result = json{{"templates", json::array({json{{"id", "t"}, {"title", {{"en", "T"}}}}})}};
    if (!config.empty())
        result["templates"][0]["config"] = json::parse(config);
    return read_templates_reply(result, UiLanguage::english).at(0);
}

// Each menu as "key:label of the chosen entry".
std::vector<std::string> picks(const std::vector<VersionRow>& menus)
{
    std::vector<std::string> out;
    for (const auto& menu : menus)
        out.push_back(menu.key + ":" + (menu.chosen < menu.choices.size() ? menu.choices[menu.chosen].label : "-"));
    return out;
}

TEST(TemplateVersions, AskOnlyForWhatTheTemplateNamesAndPreferInstalledSeries)
{
    const RuntimeInfo installed{{"php", {"8.4.1", "8.3.9", "8.3.2"}}, {"node", {"20.1.0"}}, {"mariadb", {"11.4.2"}}};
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
        auto menus = template_version_menus(template_with(row.config), installed, UiLanguage::english, row.defaults);
        EXPECT_EQ(picks(menus), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::window
