/*
 * Checks the wording and path helpers of the project commands with fixed inputs, without a
 * service. The entries are JSON text that first goes through the client's own readers, so a row
 * also fails when a field is read wrongly.
 */
#include "cli/project_lines.h"

#include <sstream>

#include <gtest/gtest.h>

#include "cli/project_commands.h"

namespace zephrakon::cli {
namespace {

TEST(DescribeProjectState, WordsEachState)
{
    const struct {
        const char* name;
        const char* entry;
        const char* words;
    } rows[] = {
        {"ready", R"({"state": "ready"})", "on"},
        {"running", R"({"state": "ready", "run": "running"})", "on, running"},
        {"starting", R"({"state": "ready", "run": "starting"})", "on, starting"},
        {"asleep", R"({"state": "ready", "run": "idle"})", "on, asleep"},
        {"apache failed", R"({"state": "ready", "run": "failed", "web": "apache", "error": "no\u0007 port\nmore"})",
         "on, Apache can't start: no port"},
        {"php failed", R"({"state": "ready", "run": "failed", "error": "x"})", "on, PHP can't start"},
        {"app failed", R"({"state": "ready", "run": "failed", "node": "22", "error": "crash"})",
         "on, its server can't start: crash"},
        {"app failed quietly", R"({"state": "ready", "run": "failed", "python": "3.12"})",
         "on, its server can't start"},
        {"off", R"({"state": "off", "missing": []})", "off"},
        {"off and missing", R"({"state": "off", "missing": ["php 8.4", "mariadb 11.4"]})",
         "off (needs php 8.4, mariadb 11.4)"},
        {"needs download", R"({"state": "needs_download", "missing": ["php 8.4"]})", "needs php 8.4"},
        {"problem", R"({"state": "problem", "problem": "the folder /x is missing"})",
         "problem: the folder /x is missing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe_project_state(client::read_project_condition(nlohmann::json::parse(row.entry))), row.words);
    }
}

TEST(PrintProjectLine, NameInTwentyColumnsThenAddressOrState)
{
    // "shop" is filled up with 16 spaces to reach 20 columns. The second name has 24 characters;
    // it is neither cut nor followed by a space, so the state comes directly after it.
    std::ostringstream out;
    std::ostringstream err;
    Console console{out, err};
    print_project_line(
        client::read_project_entry(nlohmann::json::parse(R"({"name": "shop", "address": "https://shop.localhost"})")),
        console);
    print_project_line(
        client::read_project_entry(nlohmann::json::parse(R"({"name": "a-very-long-project-name", "state": "off"})")),
        console);
    EXPECT_EQ(out.str(),
              "  shop                https://shop.localhost\n"
              "  a-very-long-project-nameoff\n");
}

TEST(FolderInProject, ComparesWholeElements)
{
    // "/web/shop2" begins with the same characters as "/web/shop" but is another folder, so a
    // plain prefix test would be wrong. A trailing slash and ".." are resolved first, a parent
    // isn't inside, and upper and lower case differ.
    const struct {
        const char* folder;
        const char* project;
        bool inside;
    } rows[] = {
        {"/web/shop", "/web/shop", true},
        {"/web/shop/", "/web/shop", true},
        {"/web/shop/src/../public", "/web/shop", true},
        {"/web/shop2", "/web/shop", false},
        {"/web", "/web/shop", false},
        {"/web/Shop", "/web/shop", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        EXPECT_EQ(folder_in_project(row.folder, row.project), row.inside);
    }
}

}  // namespace
}  // namespace zephrakon::cli
