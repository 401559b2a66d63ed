/*
 * Checks the project records read from a service reply, first one entry at a time and then the
 * list that holds them. A single entry is lenient, with defaults for members of the wrong type,
 * while the list reader returns no list when the "projects" array is missing.
 */
#include "client/project_entries.h"

#include <gtest/gtest.h>

namespace zephrakon::client {
namespace {

// The entry also carries the condition worked out from two members: "state": "ready" with "run":
// "starting" gives ProjectState::starting.
TEST(ProjectEntries, ReadsTheMembersTheClientsUse)
{
    const ProjectEntry entry = read_project_entry(nlohmann::json::parse(R"({
        "name": "shop", "path": "/w/shop", "address": "https://shop.localhost", "php": "8.4", "node": "22",
        "python": "3.12", "database_name": "shop_db", "command": "npm run dev", "on": true, "keep_running": true,
        "state": "ready", "run": "starting"})"));
    EXPECT_EQ(entry.name, "shop");
    EXPECT_EQ(entry.path, "/w/shop");
    EXPECT_EQ(entry.address, "https://shop.localhost");
    EXPECT_EQ(entry.php, "8.4");
    EXPECT_EQ(entry.node, "22");
    EXPECT_EQ(entry.python, "3.12");
    EXPECT_EQ(entry.database_name, "shop_db");
    EXPECT_EQ(entry.command, "npm run dev");
    EXPECT_TRUE(entry.on);
    EXPECT_TRUE(entry.keep_running);
    EXPECT_EQ(entry.condition.state, ProjectState::starting);
}

// No conversion takes place: the text "yes" and the number 1 are not true, and a name of 3 becomes
// empty text instead of "3".
TEST(ProjectEntries, MistypedMembersKeepTheirDefaults)
{
    const ProjectEntry entry =
        read_project_entry(nlohmann::json::parse(R"({"name": 3, "on": "yes", "keep_running": 1, "path": null})"));
    EXPECT_EQ(entry.name, "");
    EXPECT_EQ(entry.path, "");
    EXPECT_FALSE(entry.on);
    EXPECT_FALSE(entry.keep_running);
}

TEST(ProjectEntries, AResultWithoutAProjectsArrayHasNoEntries)
{
    const struct {
        const char* name;
        const char* result;
        // Zero and nullopt are different answers: an empty array means there are no projects yet,
        // while nullopt means the reply held no list.
        std::optional<std::size_t> count;
    } rows[] = {
        {"two projects", R"({"projects": [{"name": "a"}, {"name": "b"}]})", 2},
        {"none yet", R"({"projects": []})", 0},
        {"no projects member", R"({})", std::nullopt},
        {"projects isn't an array", R"({"projects": {}})", std::nullopt},
        {"no object", R"([])", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto entries = read_project_entries(nlohmann::json::parse(row.result));
        ASSERT_EQ(entries.has_value(), row.count.has_value());
        // Rows that expect no list end here, having nothing to count.
        if (entries) {
            EXPECT_EQ(entries->size(), *row.count);
        }
    }
}

}  // namespace
}  // namespace zephrakon::client
