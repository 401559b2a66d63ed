/*
 * Feeds JSON replies to the readers of the MariaDB, Apache, PHP and runtime settings, and checks
 * the requests built for changing settings. Reader tests go from a whole reply to ones with
 * members missing or mistyped, where single bad members fall back to defaults and a reply without
 * its key member gives no record or an invalid one. Request tests compare the method name and the
 * parsed params, so member order in the expected text doesn't matter. One test merges two runtime
 * listings when the newer one came without its list.
 */
#include <gtest/gtest.h>

#include "client/apache_settings.h"
#include "client/config_files.h"
#include "client/mariadb_settings.h"
#include "client/php_series_card.h"
#include "client/runtime_replies.h"
#include "client/web_switches.h"
#include "core/protocol/methods.h"

// The settings window's replies come from the service: a member that is missing or of another type
// must read as the record's default, never throw, and a whole reply must fill every field.
namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace methods = core::protocol::methods;

TEST(SettingsReplies, MariaDbSettingsReadWholeMissingAndMistyped)
{
    const json whole = json::parse(R"({"series": "11.4", "version": "11.4.2", "port": 3307, "keep_running": true,
        "kept_by": ["shop"], "ini": {"max_connections": "151", "odd": 5}, "changed": {"max_connections": "151"},
        "custom_ini": "/c/my.ini", "custom_ini_exists": true, "custom_problems": ["p1"], "custom_keys": ["k"],
        "used_by": ["shop", "_shared"], "databases": ["shop"], "problems": ["x"],
        "known_options": ["port", "bind_address"], "restarting": true,
        "server": {"state": "running", "port": 3308, "port_wanted": 3307, "connections": 2, "error": ""}})");
    const std::optional<MariaDbSettings> read = read_mariadb_settings(whole);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->version, "11.4.2");
    EXPECT_EQ(read->port, 3307);
    EXPECT_TRUE(read->keep_running);
    EXPECT_EQ(read->kept_by, (std::vector<std::string>{"shop"}));
    // odd was the number 5: an entry that isn't text is left out, not turned into "5".
    EXPECT_EQ(read->ini, (std::map<std::string, std::string>{{"max_connections", "151"}}));
    EXPECT_TRUE(read->changed.contains("max_connections"));
    EXPECT_EQ(read->custom_ini, "/c/my.ini");
    EXPECT_TRUE(read->custom_ini_exists);
    EXPECT_EQ(read->custom_problems, (std::vector<std::string>{"p1"}));
    EXPECT_EQ(read->custom_keys, (std::vector<std::string>{"k"}));
    // used_by keeps the order of the reply, with shop ahead of _shared, whereas known_options
    // below comes out sorted: port, bind_address in, bind_address, port out.
    EXPECT_EQ(read->used_by, (std::vector<std::string>{"shop", "_shared"}));
    EXPECT_EQ(read->databases, (std::vector<std::string>{"shop"}));
    EXPECT_EQ(read->problems, (std::vector<std::string>{"x"}));
    EXPECT_EQ(read->known_options, (std::vector<std::string>{"bind_address", "port"}));
    EXPECT_TRUE(read->restarting);
    // The leading true is the present flag, which tells a server object in the reply from the
    // default record. The reply has port 3308 and port_wanted 3307, so swapping them would show.
    EXPECT_EQ(read->server, (MariaDbServer{true, "running", 3308, 3307, 2, ""}));

    // Both rows keep a valid series, so a record is returned in either case and just its other
    // members are at their defaults.
    const struct {
        const char* name;
        const char* result;
    } defaults[] = {
        {"only a series", R"({"series": "11.4"})"},
        {"every member mistyped",
         R"({"series": "11.4", "version": 11, "port": "3307", "keep_running": "yes", "kept_by": "shop",
             "ini": ["a"], "changed": 1, "custom_ini": false, "custom_ini_exists": 1, "used_by": {"a": 1},
             "known_options": "port", "restarting": null, "server": "running"})"},
    };
    for (const auto& row : defaults) {
        SCOPED_TRACE(row.name);
        // Values aren't converted: the text "3307" gives port 0, "yes" and 1 don't count as true,
        // and "shop" doesn't become a list of one.
        const std::optional<MariaDbSettings> odd = read_mariadb_settings(json::parse(row.result));
        ASSERT_TRUE(odd.has_value());
        EXPECT_EQ(odd->version, "");
        EXPECT_EQ(odd->port, 0);
        EXPECT_FALSE(odd->keep_running);
        EXPECT_TRUE(odd->kept_by.empty());
        EXPECT_TRUE(odd->ini.empty());
        EXPECT_TRUE(odd->changed.empty());
        EXPECT_EQ(odd->custom_ini, "");
        EXPECT_FALSE(odd->custom_ini_exists);
        EXPECT_TRUE(odd->used_by.empty());
        EXPECT_TRUE(odd->known_options.empty());
        EXPECT_FALSE(odd->restarting);
        EXPECT_FALSE(odd->server.present);
    }
    // series is the one member that must be there. Without it, or when the reply isn't an object,
    // there is no record at all.
    EXPECT_FALSE(read_mariadb_settings(json::parse(R"({"version": "11.4.2"})")).has_value());
    EXPECT_FALSE(read_mariadb_settings(json::parse(R"("11.4")")).has_value());
}

TEST(SettingsReplies, MariaDbServerRepliesAndRootPassword)
{
    const struct {
        const char* name;
        const char* result;
        // Two kinds of absence are kept apart: no server member gives nullopt, while a member that
        // is no object gives a record with present false.
        std::optional<MariaDbServer> server;
    } rows[] = {
        {"a server", R"({"server": {"state": "starting", "port": 3306}})",
         MariaDbServer{true, "starting", 3306, 0, 0, ""}},
        {"a server that is no object", R"({"server": "up"})", MariaDbServer{}},
        {"no server", R"({"series": "11.4"})", std::nullopt},
        {"no object", R"([1])", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_mariadb_server_reply(json::parse(row.result)), row.server);
    }
    EXPECT_EQ(read_root_password(json::parse(R"({"password": "s3cret!x"})")), "s3cret!x");
    EXPECT_EQ(read_root_password(json::parse(R"({"password": 5})")), "");
    EXPECT_EQ(read_config_file_path(json::parse(R"({"path": "/c/my.ini"})")), "/c/my.ini");
    EXPECT_EQ(read_config_file_path(json::parse(R"({"path": ["/c"]})")), "");
    EXPECT_EQ(read_config_file_path(json::parse(R"(null)")), "");
}

TEST(SettingsReplies, MariaDbChangeSendsOnlyWhatChanges)
{
    const struct {
        const char* name;
        // Filled in order: ini values, port, keep_running. An ini value of nullopt is sent as
        // null. port is an optional in an optional: {} leaves the member out, an empty inner
        // optional sends null, and 3307 sends the number.
        MariaDbChange change;
        const char* params;
    } rows[] = {
        {"nothing", {}, R"({"series": "11.4"})"},
        {"a value and a reset",
         {{{"wait_timeout", "60"}, {"sql_mode", std::nullopt}}, {}, {}},
         R"({"series": "11.4", "ini": {"wait_timeout": "60", "sql_mode": null}})"},
        {"a port", {{}, std::optional<std::int32_t>(3307), {}}, R"({"series": "11.4", "port": 3307})"},
        {"no fixed port", {{}, std::optional<std::int32_t>(), {}}, R"({"series": "11.4", "port": null})"},
        {"keep running off", {{}, {}, false}, R"({"series": "11.4", "keep_running": false})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // false is a value of its own here: keep_running false must be sent, and only an unset one
        // is left out.
        const Request request = requests::mariadb_series_change("11.4", row.change);
        EXPECT_EQ(request.method, methods::DatabaseSet);
        EXPECT_EQ(request.params, json::parse(row.params));
    }
}

TEST(SettingsReplies, ApacheSettingsReadWholeMissingAndMistyped)
{
    const std::optional<ApacheSettings> whole = read_apache_settings(json::parse(R"({"version": "2.4.62",
        "chosen": "2.4.58", "versions": ["2.4.62", "2.4.58"], "custom_problems": ["c"], "used_by": ["_shared"],
        "running": true, "refused": "no", "problems": ["p"], "restarting": true,
        "modules": [{"name": "rewrite", "on": true, "kind": "optional", "why": "", "needs": ["a"],
                     "needed_by": ["b"]}, {"on": true}, "ssl"]})"));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->version, "2.4.62");
    EXPECT_EQ(whole->chosen, "2.4.58");
    EXPECT_EQ(whole->versions.size(), 2U);
    EXPECT_EQ(whole->custom_problems, (std::vector<std::string>{"c"}));
    EXPECT_EQ(whole->used_by, (std::vector<std::string>{"_shared"}));
    EXPECT_TRUE(whole->running);
    EXPECT_EQ(whole->refused, "no");
    EXPECT_EQ(whole->problems, (std::vector<std::string>{"p"}));
    EXPECT_TRUE(whole->restarting);
    // Of three entries, the object without a name and the bare text "ssl" are dropped.
    ASSERT_EQ(whole->modules.size(), 1U);
    EXPECT_EQ(whole->modules[0].name, "rewrite");
    EXPECT_TRUE(whole->modules[0].on);
    EXPECT_EQ(whole->modules[0].kind, "optional");
    EXPECT_EQ(whole->modules[0].needs, (std::vector<std::string>{"a"}));
    EXPECT_EQ(whole->modules[0].needed_by, (std::vector<std::string>{"b"}));

    const std::optional<ApacheSettings> odd = read_apache_settings(json::parse(
        R"({"version": 2, "chosen": null, "versions": "2.4", "running": "yes", "restarting": 1,
            "modules": [{"name": "headers", "on": "yes", "needs": "a"}]})"));
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->version, "");
    EXPECT_EQ(odd->chosen, std::nullopt);
    EXPECT_TRUE(odd->versions.empty());
    EXPECT_FALSE(odd->running);
    EXPECT_FALSE(odd->restarting);
    // A module with a name stays even when its other members are mistyped; "yes" reads as off.
    ASSERT_EQ(odd->modules.size(), 1U);
    EXPECT_FALSE(odd->modules[0].on);
    EXPECT_TRUE(odd->modules[0].needs.empty());
    // The modules array is what makes a reply valid. A version alone isn't enough, and an empty
    // object in place of the array is refused, while the odd reply above passed with a numeric
    // version.
    for (const char* result : {R"({"version": "2.4.62"})", R"({"modules": {}})", R"([])"}) {
        SCOPED_TRACE(result);
        EXPECT_FALSE(read_apache_settings(json::parse(result)).has_value());
    }
}

TEST(SettingsReplies, ApacheRequestsNameTheirMethods)
{
    const struct {
        const char* name;
        // The change {} gives empty params. An empty std::optional<std::string> in place of the
        // version is different: it sends version as null, and the modules map adds just the
        // switches it holds.
        Request request;
        std::string_view method;
        const char* params;
    } rows[] = {
        {"settings", requests::apache_settings(), methods::ApacheGet, "{}"},
        {"custom conf", requests::apache_custom_conf(), methods::ApacheCustomConf, "{}"},
        {"final conf", requests::apache_final_conf(), methods::ApacheFinalConf, "{}"},
        {"no change", requests::apache_settings_change({}), methods::ApacheSet, "{}"},
        {"newest version and a module",
         requests::apache_settings_change({std::optional<std::string>(), {{"rewrite", false}}}), methods::ApacheSet,
         R"({"version": null, "modules": {"rewrite": false}})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.request.method, row.method);
        EXPECT_EQ(row.request.params, json::parse(row.params));
    }
}

TEST(SettingsReplies, PhpSeriesCardReadWholeMissingAndMistyped)
{
    // This reader returns a card even for a bad reply and marks it with valid false, unlike the
    // MariaDB and Apache readers, which return nullopt.
    const PhpSeriesCard whole = read_php_series_card(json::parse(R"({"series": "8.3", "version": "8.3.6",
        "extensions_fixed": true, "ini": {"memory_limit": "256M", "odd": 1}, "known_ini": ["b", "", "a", 3],
        "changed": {"memory_limit": "256M"}, "custom_ini": "/c/custom.ini", "custom_ini_exists": true,
        "used_by": ["shop", ""], "problems": ["p", 2],
        "extensions": [{"name": "intl", "on": true, "base": true, "missing": true}, {"on": true}]})"));
    EXPECT_TRUE(whole.valid);
    EXPECT_EQ(whole.series, "8.3");
    EXPECT_EQ(whole.version, "8.3.6");
    EXPECT_TRUE(whole.extensions_fixed);
    EXPECT_EQ(whole.extensions, (std::vector<PhpCardExtension>{{"intl", true, true, true}}));
    EXPECT_EQ(whole.ini, (std::map<std::string, std::string>{{"memory_limit", "256M"}}));
    // From "b", "", "a" and 3, the empty text and the number are dropped and the rest is sorted.
    EXPECT_EQ(whole.known_ini, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(whole.changed.contains("memory_limit"));
    EXPECT_EQ(whole.custom_ini, "/c/custom.ini");
    EXPECT_TRUE(whole.custom_ini_exists);
    EXPECT_EQ(whole.used_by, (std::vector<std::string>{"shop"}));
    EXPECT_EQ(whole.problems, (std::vector<std::string>{"p"}));

    const struct {
        const char* name;
        const char* result;
        // valid depends on series being text: the number 8.2 fails, and a card with nothing but
        // the text "8.2" passes.
        bool valid;
    } rows[] = {
        {"only a series", R"({"series": "8.2"})", true},
        {"mistyped", R"({"series": 8.2, "version": 8, "extensions": {"intl": true}, "ini": "x", "used_by": "a",
                        "extensions_fixed": "yes", "custom_ini_exists": 1})",
         false},
        {"no object", R"(["8.2"])", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PhpSeriesCard odd = read_php_series_card(json::parse(row.result));
        EXPECT_EQ(odd.valid, row.valid);
        EXPECT_EQ(odd.version, "");
        EXPECT_FALSE(odd.extensions_fixed);
        EXPECT_TRUE(odd.extensions.empty());
        EXPECT_TRUE(odd.ini.empty());
        EXPECT_TRUE(odd.used_by.empty());
        EXPECT_FALSE(odd.custom_ini_exists);
    }
}

TEST(SettingsReplies, PhpChangesNameTheirMethods)
{
    // The extension map holds on or off; the ini map holds optional texts, where nullopt is sent
    // as null.
    const Request series = requests::php_series_change("8.2", {{{"exif", true}}, {{"post_max_size", std::nullopt}}});
    EXPECT_EQ(series.method, methods::PhpSet);
    EXPECT_EQ(series.params,
              json::parse(R"({"series": "8.2", "extensions": {"exif": true}, "ini": {"post_max_size": null}})"));
    // The second argument is the state before and the third the state after, and only the
    // difference is sent. intl is set before and gone after, so it becomes null; memory_limit is
    // new, so its value 1G goes out.
    const Request project =
        requests::project_php_change("shop", {{{"intl", true}}, {}}, {{}, {{"memory_limit", "1G"}}});
    EXPECT_EQ(project.method, methods::ProjectsPhp);
    EXPECT_EQ(project.params,
              json::parse(R"({"name": "shop", "extensions": {"intl": null}, "ini": {"memory_limit": "1G"}})"));
    // A request that carries a difference counts as a change. With the same intl setting before
    // and after there is none to send.
    EXPECT_TRUE(project_php_changes(project));
    EXPECT_FALSE(
        project_php_changes(requests::project_php_change("shop", {{{"intl", true}}, {}}, {{{"intl", true}}, {}})));
}

TEST(SettingsReplies, RuntimeListingReadsUsersDefaultsAndPhpMyAdmin)
{
    const RuntimeListing whole = read_runtime_listing(json::parse(R"({
        "installed": [{"name": "php", "version": "8.3.1", "folder": "8.3.1-ts", "variant": "ts",
                       "used_by": ["shop", 5, "_shared"], "license": "PHP-3.01"}],
        "defaults": {"php": "8.3", "mariadb": 11},
        "phpmyadmin": {"version": "5.2.1", "address": "http://phpmyadmin.localhost/", "name_taken": true,
                       "missing": ["php-8.3", 2], "problem": "It stopped"}})"));
    ASSERT_EQ(whole.installed.size(), 1U);
    EXPECT_EQ(whole.installed[0].version, "8.3.1");
    EXPECT_EQ(whole.installed[0].folder, "8.3.1-ts");
    EXPECT_EQ(whole.installed[0].variant, "ts");
    EXPECT_EQ(whole.installed[0].used_by, (std::vector<std::string>{"shop", "_shared"}));
    EXPECT_EQ(whole.installed[0].license, "PHP-3.01");
    EXPECT_EQ(whole.defaults, (std::map<std::string, std::string>{{"php", "8.3"}}));
    EXPECT_EQ(whole.phpmyadmin,
              (PhpMyAdminState{"5.2.1", "http://phpmyadmin.localhost/", true, {"php-8.3"}, "It stopped"}));

    const struct {
        const char* name;
        const char* result;
    } rows[] = {
        {"members missing", R"({"installed": [{}]})"},
        {"members mistyped",
         R"({"installed": [{"version": 8, "variant": [], "used_by": "shop", "license": 1}], "defaults": ["php"],
             "phpmyadmin": "up"})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RuntimeListing odd = read_runtime_listing(json::parse(row.result));
        // Unlike a nameless Apache module, an empty installed entry isn't dropped: it becomes an
        // InstalledRuntime with its defaults.
        ASSERT_EQ(odd.installed.size(), 1U);
        EXPECT_EQ(odd.installed[0], InstalledRuntime{});
        EXPECT_TRUE(odd.defaults.empty());
        EXPECT_EQ(odd.phpmyadmin, std::nullopt);
    }
    // Called directly, the phpMyAdmin reader gives a default record for an array; it is the
    // listing that turns a missing or mistyped member into nullopt.
    EXPECT_EQ(read_phpmyadmin_state(json::parse(R"([1])")), PhpMyAdminState{});
}

TEST(SettingsReplies, AListingWithoutItsListKeepsTheEarlierOne)
{
    const RuntimeListing earlier = read_runtime_listing(json::parse(R"({"list": {"sequence": 3,
        "expires": "2027-01-30", "warnings": ["w"]}, "available": [{"name": "php", "version": "8.3.1"}]})"));
    const RuntimeListing offline = read_runtime_listing(
        json::parse(R"({"list": null, "list_error": "offline", "installed": [{"name": "php"}], "platform": "x"})"));
    // Members that belong to the list come from earlier: sequence, expires, warnings, available
    // and list_error. What is known without the list, installed and platform, comes from offline.
    const RuntimeListing kept = keep_runtime_list(earlier, offline);
    EXPECT_TRUE(kept.has_list);
    EXPECT_EQ(kept.sequence, 3);
    EXPECT_EQ(kept.expires, "2027-01-30");
    EXPECT_EQ(kept.warnings, (std::vector<std::string>{"w"}));
    EXPECT_EQ(kept.available, earlier.available);
    // The kept list brings its own list_error along, so the text "offline" doesn't show up beside
    // it.
    EXPECT_EQ(kept.list_error, "");
    EXPECT_EQ(kept.installed, offline.installed);
    EXPECT_EQ(kept.platform, "x");
    // With no earlier list there is nothing to keep, and the new listing passes unchanged,
    // including its error.
    EXPECT_EQ(keep_runtime_list(RuntimeListing{}, offline), offline);
    const RuntimeListing fresh = read_runtime_listing(json::parse(R"({"list": {"sequence": 4}})"));
    // A listing with a list of its own wins whole: its available isn't filled up from earlier
    // although the reply had none.
    EXPECT_EQ(keep_runtime_list(earlier, fresh), fresh);
}

TEST(SettingsReplies, HttpsSwitchesChangeTheirOwnSetting)
{
    // Both switches go through the same method and are told apart by the one member in params, so
    // changing one doesn't send a value for the other.
    EXPECT_EQ(requests::https_change(false).method, methods::WebSettingsSet);
    EXPECT_EQ(requests::https_change(false).params, json::parse(R"({"https": false})"));
    EXPECT_EQ(requests::shared_https_change(true).method, methods::WebSettingsSet);
    EXPECT_EQ(requests::shared_https_change(true).params, json::parse(R"({"shared_https": true})"));
}

}  // namespace
}  // namespace zephrakon::client
