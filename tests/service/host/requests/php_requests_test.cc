/*
 * Checks the JSON answer for a PHP series and the order in which a request to change one is
 * refused. The first test builds PhpSeriesView values by hand and needs no service. The second
 * runs php_set_request against a registry whose config.json is broken, so a refusal about the
 * params proves that they were judged before the settings were reached.
 */
#include "service/host/requests/php_requests.h"

#include <gtest/gtest.h>

#include "service/host/service.h"
#include "service/host/wiring/registry_wiring.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

TEST(PhpSeriesAnswer, NamesEveryMemberAndTheOptionalOnesOnlyWhenThere)
{
    PhpSeriesView bare;
    bare.series = "8.4";
    // The four values are name, on, base and missing. The answer for curl leaves "missing" out as
    // it is false, while gd below, with true, carries it.
    bare.extensions = {{"curl", true, true, false}};
    bare.ini = {{"memory_limit", "512M"}};
    bare.custom_ini = "/data/php/8.4/custom.ini";
    // The whole object is compared, so this also shows that problems and known_ini are absent when
    // unset, while an unset version is still written as null.
    EXPECT_EQ(php_series_json(bare), json::parse(R"({
        "series": "8.4", "version": null, "extensions_fixed": true,
        "extensions": [{"name": "curl", "on": true, "base": true}],
        "ini": {"memory_limit": "512M"}, "changed": {},
        "custom_ini": "/data/php/8.4/custom.ini", "custom_ini_exists": false, "used_by": []})"));

    PhpSeriesView full = bare;
    full.version = "8.4.2";
    full.extensions.push_back({"gd", false, false, true});
    full.changed = {{"memory_limit", "1G"}};
    full.custom_ini_exists = true;
    // Given as shop, then _shared, but expected the other way round below, since "_" sorts before
    // lowercase letters.
    full.used_by = {"shop", "_shared"};
    full.problems = {"config.json: php 9 isn't a PHP series such as 8.5"};
    full.known_ini = std::vector<std::string>{"memory_limit"};
    const json answer = php_series_json(full);
    EXPECT_EQ(answer["version"], "8.4.2");
    EXPECT_EQ(answer["extensions_fixed"], false);
    EXPECT_EQ(answer["extensions"][1], json::parse(R"({"name": "gd", "on": false, "base": false, "missing": true})"));
    EXPECT_EQ(answer["changed"], json::parse(R"({"memory_limit": "1G"})"));
    EXPECT_EQ(answer["custom_ini_exists"], true);
    EXPECT_EQ(answer["used_by"], json::parse(R"(["_shared", "shop"])"));
    EXPECT_EQ(answer["problems"], json::parse(R"(["config.json: php 9 isn't a PHP series such as 8.5"])"));
    EXPECT_EQ(answer["known_ini"], json::parse(R"(["memory_limit"])"));
}

TEST(PhpSetRequest, TheSeriesThenTheChangesAreRefusedBeforeTheSettingsAreRead)
{
    test::TempFolder data;
    // A lone brace is not valid JSON, so any request that gets as far as reading the settings ends
    // in config_unreadable.
    data.write("config.json", "{");
    Service service;
    make_registry(service, data.path());
    const struct {
        const char* name;
        json params;
        std::string expected;
    } rows[] = {
        {"series first", {{"series", "8"}, {"extensions", "x"}}, "bad_params: \"8\" isn't a PHP series such as 8.5"},
        {"changes next",
         {{"series", "8.5"}, {"extensions", {{"Intl", true}}}},
         "bad_params: \"Intl\" isn't an extension name (a-z, 0-9, _)"},
        {"then the settings", {{"series", "8.5"}, {"ini", {{"memory_limit", "1G"}}}}, "config_unreadable"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        json result;
        const auto refusal = php_set_request(service, row.params, result);
        ASSERT_TRUE(refusal);
        // For config_unreadable the code alone is compared, which leaves its message free to
        // change; the params refusals are compared word for word.
        EXPECT_EQ(refusal->code == "config_unreadable" ? refusal->code : refusal->code + ": " + refusal->message,
                  row.expected);
    }
    // A refused change must leave the user's file as it was, even when it can't be parsed.
    EXPECT_EQ(test::read_text(data / "config.json"), "{");
}

}  // namespace
}  // namespace zephrakon::service
