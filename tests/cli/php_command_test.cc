#include "cli/php_command.h"

#include <gtest/gtest.h>

#include "tests/cli/command_run.h"
#include "tests/cli/recording_service.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

using PhpService = test::RecordingService;

const json SeriesView = json::parse(R"({
    "series": "8.5", "version": "8.5.1", "extensions_fixed": false,
    "extensions": [{"name": "curl", "on": true, "base": true}, {"name": "gd", "on": true, "base": true, "missing": true},
                   {"name": "exif", "on": false, "base": false}],
    "ini": {"display_errors": "On", "memory_limit": "1G"}, "changed": {"memory_limit": "1G"},
    "custom_ini": "/d/php/8.5/custom.ini", "custom_ini_exists": false, "used_by": ["_shared", "shop"],
    "problems": ["config.json: php bad isn't a PHP series such as 8.5"]})");

TEST(PhpCommand, UsageErrorsNeverConnect)
{
    PhpService service("php", [](const std::string&, const json&) { return json::object(); });
    const std::vector<std::vector<std::string>> rows = {
        {"php"},
        {"php", "8.5", "ext", "intl", "yes"},
        {"php", "8.5", "ext", "intl", "ON"},
        {"php", "shop", "edit"},
        {"php", "8.5", "ini", "memory_limit"},
        {"php", "8.5", "x", "y", "z"},
        {"php", "8.5", "ini", "a", "b", "c"},
    };
    for (const auto& words : rows) {
        SCOPED_TRACE(words.size());
        const auto outcome = test::run_words(words);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_TRUE(outcome.err.starts_with("Usage: zeph php <series|project> [ext <name> <on|off|default> | ini "
                                            "<key> <value|default>] | zeph php <series> edit\n"
                                            "  for example: zeph php 8.5 ini memory_limit 1G"))
            << outcome.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST(PhpCommand, SeriesChangesTravelAsBooleansAndTheViewIsPrinted)
{
    PhpService service("php", [](const std::string& method, const json& params) {
        if (params.value("extensions", json::object()).contains("opcache"))
            return json("opcache is always on");
        return method == "php.custom_ini" ? json{{"path", "/d/php/8.5/custom.ini"}} : SeriesView;
    });
    const auto shown = test::run_words({"php", "8.5", "ext", "bcmath", "on"});
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out,
              "PHP 8.5 (8.5.1 installed)\n"
              "  extensions on:  curl gd (missing)\n"
              "  extensions off: exif\n"
              "  php.ini:\n"
              "    display_errors              On\n"
              "    memory_limit                1G  (changed)\n"
              "  custom.ini:     /d/php/8.5/custom.ini (none yet: zeph php 8.5 edit)\n"
              "  used by:        shared sites, shop\n"
              "  problem: config.json: php bad isn't a PHP series such as 8.5\n");
    EXPECT_EQ(test::run_words({"php", "8.5", "ini", "memory_limit", "default"}).code, 0);
    EXPECT_EQ(test::run_words({"php", "8.5", "ext", "intl", "off"}).code, 0);
    EXPECT_EQ(test::run_words({"php", "8.5"}).code, 0);
    const auto refused = test::run_words({"php", "8.5", "ext", "opcache", "off"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "opcache is always on\n");
    const auto edit = test::run_words({"php", "8.5", "edit"});
    EXPECT_EQ(edit.out,
              "/d/php/8.5/custom.ini\n"
              "Your lines there are added after Zephrakon's settings in every php.ini for PHP 8.5;\n"
              "PHP restarts with them within a few seconds of saving.\n");
    EXPECT_EQ(service.requests(),
              (std::vector<std::string>{
                  R"(php.set {"extensions":{"bcmath":true},"ini":{},"series":"8.5"})",
                  R"(php.set {"extensions":{},"ini":{"memory_limit":null},"series":"8.5"})",
                  R"(php.set {"extensions":{"intl":false},"ini":{},"series":"8.5"})",
                  R"(php.get {"series":"8.5"})",
                  R"(php.set {"extensions":{"opcache":false},"ini":{},"series":"8.5"})",
                  R"(php.custom_ini {"series":"8.5"})",
              }));
}

// The service's reply is outside input: a result that is no object shows an empty view rather than
// ending zeph with an unexpected error.
TEST(PhpCommand, ASeriesResultThatIsNoObjectShowsAnEmptyView)
{
    PhpService service("php", [](const std::string&, const json&) { return json::array({"8.5"}); });
    const auto shown = test::run_words({"php", "8.5"});
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.out,
              "PHP  (not installed)\n"
              "  extensions on:  \n"
              "  php.ini:\n"
              "  custom.ini:      (none yet: zeph php 8.5 edit)\n"
              "  used by:        nothing\n");
}

TEST(PhpCommand, ProjectsShowTheirOwnChanges)
{
    const json shop = json::parse(R"({"name": "shop", "wants": {"php": false, "extensions": ["intl", "-gd"],
                                      "php_ini": {"memory_limit": "2G"}}})");
    const json blog = json::parse(R"({"name": "8.5.1", "wants": {"php": "8.3", "php_ini": {}}})");
    PhpService service("php", [&](const std::string& method, const json&) {
        return method == "projects.list" ? json{{"projects", {shop, blog}}} : shop;
    });
    const auto shown = test::run_words({"php", "shop"});
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out,
              "shop: PHP is off (\"php\": false in its zephrakon.json)\n"
              "shop: PHP default's settings, with these changes (in its zephrakon.json):\n"
              "  extensions: intl -gd\n"
              "  php.ini:    \n"
              "    memory_limit                2G\n");
    EXPECT_EQ(test::run_words({"php", "8.5.1"}).out,
              "8.5.1: PHP 8.3's settings, with these changes (in its "
              "zephrakon.json):\n  extensions: no changes\n  php.ini:    \n");
    const auto missing = test::run_words({"php", "nope"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "There's no project called nope (a PHP series is two numbers, such as 8.5)\n");
    EXPECT_EQ(test::run_words({"php", "shop", "ext", "intl", "on"}).code, 0);
    EXPECT_EQ(test::run_words({"php", "shop", "ext", "intl", "default"}).code, 0);
    EXPECT_EQ(service.requests().at(3), R"(projects.php {"extensions":{"intl":"on"},"ini":{},"name":"shop"})");
    EXPECT_EQ(service.requests().at(4), R"(projects.php {"extensions":{"intl":null},"ini":{},"name":"shop"})");
}

}  // namespace
}  // namespace zephrakon::cli
