/*
 * Parses the built-in template list and pins its ids, order and texts, then passes each template's
 * config through the same check that project files get. The second test picks entries by position,
 * so it relies on the order pinned by the first.
 */
#include "core/projects/builtin_templates.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/projects/project_settings_check.h"

namespace zephrakon::core {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

TEST(BuiltinTemplates, EightTemplatesInOrder)
{
    // With exceptions off, bad JSON gives a discarded value, which the array check then catches.
    json list = json::parse(builtin_templates_json(), nullptr, false);
    ASSERT_TRUE(list.is_array());
    std::vector<std::string> ids;
    std::vector<int> orders;
    std::vector<std::string> studio;
    for (const auto& entry : list) {
        ids.push_back(entry.at("id").get<std::string>());
        orders.push_back(entry.at("order").get<int>());
        // The member may be left out, which counts as false.
        if (entry.value("studio", false))
            studio.push_back(ids.back());
        for (const char* language : {"en", "ar", "ku"}) {
            EXPECT_TRUE(entry.at("title").at(language).is_string()) << ids.back() << " " << language;
            EXPECT_TRUE(entry.at("description").at(language).is_string()) << ids.back() << " " << language;
        }
    }
    EXPECT_EQ(ids,
              (std::vector<std::string>{"php-app", "zephcms", "laravel", "wordpress", "node-app", "python-app",
                                        "static-site", "database-only"}));
    EXPECT_EQ(orders, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(studio, std::vector<std::string>{"zephcms"});
}

TEST(BuiltinTemplates, EveryConfigPassesTheProjectFileCheck)
{
    // The ordered type keeps members as written; plain json would sort them and put database
    // before php in the dumps below.
    ordered_json list = ordered_json::parse(builtin_templates_json(), nullptr, false);
    ASSERT_TRUE(list.is_array());
    for (const auto& entry : list) {
        SCOPED_TRACE(entry.at("id").get<std::string>());
        const ordered_json& config = entry.at("config");
        ASSERT_TRUE(config.is_object());
        ConfigResult result = check_project_settings(config.dump());
        EXPECT_TRUE(result.settings);
        EXPECT_TRUE(result.errors.empty());
        // A warning fails the test too, not just an error.
        EXPECT_TRUE(result.warnings.empty());
    }
    // Positions 1, 3 and 6 are zephcms, wordpress and static-site; the last shows that an empty
    // config is valid.
    EXPECT_EQ(list.at(1).at("config").dump(), R"({"php":"8.5","database":"mariadb-11.4","root":"public"})");
    EXPECT_EQ(list.at(3).at("config").dump(), R"({"php":"8.4","database":"mariadb-11.4","web":"apache"})");
    EXPECT_EQ(list.at(6).at("config").dump(), "{}");
}

}  // namespace
}  // namespace zephrakon::core
