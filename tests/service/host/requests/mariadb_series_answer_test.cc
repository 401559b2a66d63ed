/*
 * Turns a MariadbSeriesView into JSON twice, once nearly empty and once filled, to show which
 * members are always written and which appear only when they hold something.
 */
#include "service/host/requests/mariadb_series_answer.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

TEST(MariadbSeriesAnswer, NamesEveryMemberAndTheOptionalOnesOnlyWhenThere)
{
    MariadbSeriesView bare;
    bare.series = "11.4";
    bare.ini = {{"max_connections", "151"}};
    bare.custom_ini = "/data/mariadb/11.4/custom.ini";
    // The whole object is compared, so custom_problems, problems and known_options must be left
    // out here, while a missing version or port is written as null and empty lists stay as empty
    // lists.
    EXPECT_EQ(mariadb_series_json(bare), json::parse(R"({
        "series": "11.4", "version": null, "port": null, "keep_running": false,
        "ini": {"max_connections": "151"}, "changed": {},
        "custom_ini": "/data/mariadb/11.4/custom.ini", "custom_ini_exists": false,
        "custom_keys": [], "used_by": [], "kept_by": []})"));

    // Starts from the bare view, so what is set below is what makes the answers differ.
    MariadbSeriesView full = bare;
    full.version = "11.4.5";
    full.port = 3310;
    full.keep_running = true;
    full.changed = {{"max_connections", "300"}};
    full.custom_problems = {"line 1: bind-address can't be set"};
    full.custom_keys = {"slow_query_log"};
    full.used_by = {"shop", "blog"};
    full.kept_by = {"shop"};
    full.problems = {"config.json: mariadb 12 isn't a MariaDB series such as 11.4"};
    full.known_options = std::vector<std::string>{"max_connections"};
    const json answer = mariadb_series_json(full);
    EXPECT_EQ(answer["version"], "11.4.5");
    EXPECT_EQ(answer["port"], 3310);
    EXPECT_EQ(answer["keep_running"], true);
    EXPECT_EQ(answer["changed"], json::parse(R"({"max_connections": "300"})"));
    EXPECT_EQ(answer["custom_problems"], json::parse(R"(["line 1: bind-address can't be set"])"));
    EXPECT_EQ(answer["custom_keys"], json::parse(R"(["slow_query_log"])"));
    // Set as shop, blog and answered as blog, shop: the names come out sorted.
    EXPECT_EQ(answer["used_by"], json::parse(R"(["blog", "shop"])"));
    EXPECT_EQ(answer["kept_by"], json::parse(R"(["shop"])"));
    EXPECT_EQ(answer["problems"], json::parse(R"(["config.json: mariadb 12 isn't a MariaDB series such as 11.4"])"));
    EXPECT_EQ(answer["known_options"], json::parse(R"(["max_connections"])"));
}

}  // namespace
}  // namespace zephrakon::service
