// The requests the window builds for its dialogs, its wizard and its sign-ons, and the small reply
// readers beside them: the params each one sends, and what a reply of another shape reads as.
#include <gtest/gtest.h>

#include "client/database_replies.h"
#include "client/env_lines.h"
#include "client/requests.h"
#include "client/runtime_replies.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;

// The builders run while the table is filled, and the loop only compares what they made. Empty
// choices are still sent, as [] or {}, and a version left open goes out as null.
// without_folder_listing adds folders to the params it is given, but replaces params that aren't
// an object, so an array ends up as an object with that one member.
TEST(WindowRequests, EachBuilderSendsItsMethodAndParams)
{
    const struct {
        const char* name;
        Request request;
        std::string_view method;
        const char* params;
    } rows[] = {
        {"a backup leaving out folders",
         requests::backup_start("shop", true, "/b/shop.zip", {"vendor", "node_modules"}), "backup.start",
         R"({"name": "shop", "database": true, "to": "/b/shop.zip", "leave_out": ["vendor", "node_modules"]})"},
        {"a backup leaving out nothing", requests::backup_start("shop", false, "/b/shop.zip", {}), "backup.start",
         R"({"name": "shop", "database": false, "to": "/b/shop.zip", "leave_out": []})"},
        {"a new project",
         requests::project_create("laravel", "shop", "/home/u/Zephrakon", {{"php", "8.3"}, {"node", std::nullopt}}),
         "projects.create",
         R"({"template": "laravel", "name": "shop", "parent": "/home/u/Zephrakon", "versions": {"php": "8.3", "node": null}})"},
        {"a new project asking no versions", requests::project_create("static", "site", "/p", {}), "projects.create",
         R"({"template": "static", "name": "site", "parent": "/p", "versions": {}})"},
        {"a project's phpMyAdmin", requests::phpmyadmin_project_login("shop", "ar"), "phpmyadmin.login",
         R"({"project": "shop", "lang": "ar"})"},
        {"a shared-sites change without the folders", requests::without_folder_listing(requests::shared_on(true)),
         "shared.set", R"({"on": true, "folders": false})"},
        {"a change whose params are no object", requests::without_folder_listing(Request{"shared.set", json::array()}),
         "shared.set", R"({"folders": false})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.request.method, row.method);
        // Compared as JSON values and not as text, so the order of the members doesn't matter,
        // while the order of leave_out does.
        EXPECT_EQ(row.request.params, json::parse(row.params));
    }
}

// The series is looked up in the params of the finished request, whichever builder made it. Empty
// text means none: no such member, a number such as 11 in its place, or params that are an array.
TEST(WindowRequests, ARequestNamesItsSeriesOrNone)
{
    EXPECT_EQ(request_series(requests::mariadb_series("11.4")), "11.4");
    EXPECT_EQ(request_series(requests::php_custom_ini("8.3")), "8.3");
    EXPECT_EQ(request_series(requests::php_series_change(json{{"series", "8.2"}, {"ini", json::object()}})), "8.2");
    EXPECT_EQ(request_series(requests::folders_get()), "");
    EXPECT_EQ(request_series(Request{"database.get", json{{"series", 11}}}), "");
    EXPECT_EQ(request_series(Request{"database.get", json::array({"11.4"})}), "");
}

// Both readers get the same reply, so each row shows that a bad member for one doesn't disturb the
// other. Defaults are filtered one by one: php given as the number 8.3 is dropped, while python
// beside it stays.
TEST(WindowRequests, SmallRepliesReadAsEmptyWhenOfAnotherShape)
{
    const struct {
        const char* name;
        const char* result;
        std::string url;
        std::map<std::string, std::string> defaults;
    } rows[] = {
        {"whole",
         R"({"url": "http://127.0.0.1:4100/signon?t=1", "defaults": {"php": "8.3", "node": "22"}})",
         "http://127.0.0.1:4100/signon?t=1",
         {{"node", "22"}, {"php", "8.3"}}},
        {"a default that isn't text", R"({"defaults": {"php": 8.3, "python": "3.12"}})", "", {{"python", "3.12"}}},
        {"wrong types", R"({"url": 5, "defaults": ["php"]})", "", {}},
        {"no object", R"([])", "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const json result = json::parse(row.result);
        EXPECT_EQ(read_signon_url(result), row.url);
        EXPECT_EQ(read_runtime_defaults(result), row.defaults);
    }
    // The value is written as it stands, so the second = in DB_PASSWORD=a=b belongs to the value.
    // Every line ends in CR LF, the last one too, and no pairs give empty text.
    EXPECT_EQ(env_pair_lines({{"DB_HOST", "127.0.0.1"}, {"DB_PASSWORD", "a=b"}}),
              "DB_HOST=127.0.0.1\r\nDB_PASSWORD=a=b\r\n");
    EXPECT_EQ(env_pair_lines({}), "");
}

}  // namespace
}  // namespace zephrakon::client
