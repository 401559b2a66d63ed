/*
 * Feeds deliberately odd replies to the client's readers for jobs, shared sites, nginx, databases,
 * PHP settings and runtimes. The readers don't share one rule for a bad value: depending on the
 * member it is dropped, kept as empty text, written out as JSON or replaced by a default. The
 * cases pin which rule applies where, so a change that makes the readers uniform would fail here.
 */
#include <gtest/gtest.h>

#include "client/backup_inspection.h"
#include "client/backup_job.h"
#include "client/database_replies.h"
#include "client/job_state.h"
#include "client/php_replies.h"
#include "client/runtime_job.h"
#include "client/runtime_replies.h"
#include "client/shared_sites.h"
#include "client/web_state.h"

// Replies come from the service, so a member that is missing or of another type must read as the
// record's default (or as the text zeph has always shown for it), never throw.
namespace zephrakon::client {
namespace {

using nlohmann::json;

// A "job" member of any type means that a job was started, so the text "7" gives id 0 and not
// nullopt. Nullopt is left for replies with no such member.
TEST(ReplyReaders, AStartedJobIsNamedByItsJobMember)
{
    const struct {
        const char* name;
        const char* result;
        std::optional<std::int64_t> id;
    } rows[] = {
        {"an id", R"({"job": 7})", 7},
        {"an id that isn't a number", R"({"job": "7"})", 0},
        {"no job", R"({"file": "x"})", std::nullopt},
        {"no object", R"([7])", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_started_job(json::parse(row.result)), row.id);
    }
    EXPECT_TRUE(read_cancel_taken(json::parse(R"({"cancelled": true})")));
    EXPECT_FALSE(read_cancel_taken(json::parse(R"({"cancelled": "yes"})")));
}

TEST(ReplyReaders, SharedSitesKeepAPresentMemberApartFromAMissingOne)
{
    // Most members here are present but of the wrong type. For php, database, problem and clash
    // that reads as empty text, but dir becomes nullopt.
    const SharedSettings odd = read_shared_settings(json::parse(
        R"({"on": "yes", "dir": 3, "php": 8, "database": null, "status": {"missing": "php", "problem": 1},
            "folders": [{"name": "a", "clash": 2}, "b"]})"));
    EXPECT_FALSE(odd.on);
    EXPECT_EQ(odd.dir, std::nullopt);
    EXPECT_EQ(odd.php, "");
    EXPECT_EQ(odd.database, "");
    // "missing" was there, though not as a list, so the optional is set and holds an empty list.
    ASSERT_TRUE(odd.missing.has_value());
    EXPECT_TRUE(odd.missing->empty());
    EXPECT_EQ(odd.problem, "");
    // The bare "b" still takes a place in the list, as a folder with no name and no clash.
    ASSERT_EQ(odd.folders.size(), 2U);
    EXPECT_EQ(odd.folders[0].clash, "");
    EXPECT_EQ(odd.folders[1].name, "");
    EXPECT_EQ(odd.folders[1].clash, std::nullopt);

    // A status that isn't an object counts as having no members, so "missing" is nullopt here,
    // unlike above.
    const SharedSettings bare = read_shared_settings(json::parse(R"({"status": "up", "folders": {}})"));
    EXPECT_EQ(bare.php, std::nullopt);
    EXPECT_EQ(bare.database, std::nullopt);
    EXPECT_EQ(bare.missing, std::nullopt);
    EXPECT_EQ(bare.address, "");
    EXPECT_TRUE(bare.folders.empty());
    // Here an element that isn't text is written out, so 8 becomes "8".
    const SharedSettings listed = read_shared_settings(json::parse(R"({"status": {"missing": ["php", 8]}})"));
    EXPECT_EQ(listed.missing, (std::vector<std::string>{"php", "8"}));
}

TEST(ReplyReaders, OddMembersReadAsZephShowsThem)
{
    // An unusable port falls back to 443, the standard HTTPS port, while a mistyped error reads as
    // no error at all.
    const NginxState nginx = read_nginx_state(json::parse(R"({"https_port": -1, "running": 1, "error": 5})"));
    EXPECT_EQ(nginx.https_port, 443);
    EXPECT_FALSE(nginx.running);
    EXPECT_EQ(nginx.error, std::nullopt);
    EXPECT_EQ(read_reloaded_nginx(json::parse(R"({"nginx": []})")), std::nullopt);
    EXPECT_EQ(read_certificate_reply(json::parse(R"({"ca": "der"})")), std::nullopt);

    const std::optional<DatabaseEnv> env =
        read_database_env(json::parse(R"({"env": [["DB_HOST", "127.0.0.1"], ["DB_PORT", 3306], "x"]})"));
    ASSERT_TRUE(env.has_value());
    // Pairs whose value isn't text, and elements that aren't pairs, are dropped: DB_PORT goes
    // because 3306 is a number.
    EXPECT_EQ(env->pairs, (core::EnvPairs{{"DB_HOST", "127.0.0.1"}}));
    // The member's presence decides, not its type: "none" gives a record, a reply without "env"
    // gives nullopt.
    EXPECT_TRUE(read_database_env(json::parse(R"({"env": "none"})")).has_value());
    EXPECT_FALSE(read_database_env(json::parse(R"({"env_file": "/x/.env"})")).has_value());

    const std::vector<DatabaseServer> servers =
        read_database_servers(json::parse(R"({"servers": [{"projects": ["blog", 1], "error": false}]})"));
    ASSERT_EQ(servers.size(), 1U);
    // Project names keep their places, so the 1 becomes an empty name instead of vanishing.
    EXPECT_EQ(servers[0].projects, (std::vector<std::string>{"blog", ""}));
    EXPECT_EQ(servers[0].error, "");

    const PhpSeriesSettings php = read_php_series(json::parse(
        R"({"version": 8, "ini": {"memory_limit": "1G", "max_input_vars": 3000}, "changed": {"memory_limit": 1},
                        "problems": ["a", {"b": 1}], "used_by": ["shop", 2]})"));
    EXPECT_EQ(php.version, std::nullopt);
    ASSERT_EQ(php.ini.size(), 2U);
    // The library keeps object members sorted by key, so max_input_vars comes before memory_limit
    // whatever the order in the text. The number 3000 is written out as text.
    EXPECT_EQ(php.ini[0].value, "3000");
    EXPECT_FALSE(php.ini[0].changed);
    // Being listed under "changed" is enough; the value stored there, 1, isn't looked at as a
    // flag.
    EXPECT_TRUE(php.ini[1].changed);
    // An odd problem is kept as its JSON text, while an odd name in used_by turns into an empty
    // one.
    EXPECT_EQ(php.problems, (std::vector<std::string>{"a", R"({"b":1})"}));
    EXPECT_EQ(php.used_by, (std::vector<std::string>{"shop", ""}));

    const ProjectPhp project =
        read_project_php(json::parse(R"({"name": "shop", "wants": {"php": false, "php_ini": 1}})"));
    // A php of false switches PHP off, yet the version still reads as "default". A php_ini that
    // isn't an object counts as present but has no settings.
    EXPECT_TRUE(project.php_off);
    EXPECT_EQ(project.version, "default");
    EXPECT_TRUE(project.has_ini);
    EXPECT_TRUE(project.ini.empty());
    EXPECT_EQ(find_project_php(json::parse(R"({"projects": {"shop": 1}})"), "shop"), std::nullopt);

    const BackupJob job = read_backup_job(json::parse(R"({"log": ["$ zip", 3], "error": 4, "size": "big"})"));
    // Unlike the log of a new project's job, this one keeps a place for an entry that isn't text.
    EXPECT_EQ(job.log, (std::vector<std::string>{"$ zip", ""}));
    EXPECT_EQ(job.error, "");
    EXPECT_EQ(job.set_aside, std::nullopt);
    EXPECT_EQ(job.size, 0);
    EXPECT_FALSE(read_backup_inspection(json::parse(R"({"database": 1, "left_out": []})")).has_database);

    const RuntimeListing listing = read_runtime_listing(
        json::parse(R"({"installed": [{"name": "php"}], "list": "none", "list_error": "offline"})"));
    EXPECT_EQ(listing.installed.size(), 1U);
    // A "list" that isn't an object counts as no list, while the installed runtimes are read
    // regardless.
    EXPECT_FALSE(listing.has_list);
    EXPECT_EQ(listing.list_error, "offline");
    EXPECT_EQ(read_runtime_listing(json::parse(R"({"list": {"warnings": ["old", 1]}})")).warnings,
              (std::vector<std::string>{"old"}));
    // Without a usable version, the requested one stands in for it.
    EXPECT_EQ(read_runtime_job(json::parse(R"({"requested": "8.5", "version": 1})")).version, "8.5");
}

}  // namespace
}  // namespace zephrakon::client
