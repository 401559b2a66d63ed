/*
 * Checks the JSON made from a ProjectsFolderChoice for a default folder, a chosen folder and no
 * folder at all.
 */
#include "service/requests/folder_requests.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

TEST(ProjectsFolderAnswer, FoldersAsTextOrNull)
{
    const struct {
        const char* name;
        ProjectsFolderChoice choice;
        // Raw JSON text; the "no home" row shows that an empty optional must come out as null,
        // with its key still present.
        const char* expected;
    } rows[] = {
        {"the default",
         {"/home/u/Zephrakon/projects", "/home/u/Zephrakon/projects", false},
         R"({"projects_dir": "/home/u/Zephrakon/projects", "default_projects_dir": "/home/u/Zephrakon/projects",
             "custom": false})"},
        {"a choice",
         {"/work/sites", "/home/u/Zephrakon/projects", true},
         R"({"projects_dir": "/work/sites", "default_projects_dir": "/home/u/Zephrakon/projects", "custom": true})"},
        {"no home",
         {std::nullopt, std::nullopt, false},
         R"({"projects_dir": null, "default_projects_dir": null, "custom": false})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both sides are compared as parsed JSON, so the spacing and line breaks in the expected
        // text don't matter.
        EXPECT_EQ(projects_folder_json(row.choice), json::parse(row.expected));
    }
}

}  // namespace
}  // namespace zephrakon::service
