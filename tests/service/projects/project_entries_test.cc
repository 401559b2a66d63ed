// One project's status is the one the whole list gives it, whatever the others are.
#include "service/projects/project_entries.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

TEST(ProjectEntriesTest, OneProjectsEntryIsTheOneTheListGivesIt)
{
    test::TempFolder temp;
    const std::filesystem::path data = temp / "data";
    std::filesystem::create_directories(data);
    const struct {
        const char* name;
        const char* file;  // written in the project's folder; none: the folder is missing
        const char* text;
        bool on;
    } rows[] = {
        {"pages", "index.html", "<p>pages</p>\n", true},
        {"shop", "index.php", "<?php echo 1;\n", true},
        {"node-app", "zephrakon.json", "{\"node\": \"20\"}\n", true},
        {"broken", "zephrakon.json", "{\"php\": 7}\n", true},
        {"sleeping", "index.php", "<?php echo 2;\n", false},
        {"gone", nullptr, nullptr, true},
    };
    AppConfig config;
    for (const auto& row : rows) {
        const std::filesystem::path folder = temp / "sites" / row.name;
        if (row.file != nullptr) {
            std::filesystem::create_directories(folder);
            std::ofstream(folder / row.file) << row.text;
        }
        config.projects.push_back(Project{row.name, folder, row.on, false, {}, {}});
    }
    const std::vector<ProjectStatus> all = project_entries(config, data);
    ASSERT_EQ(all.size(), std::size(rows));
    for (const ProjectStatus& listed : all) {
        SCOPED_TRACE(listed.name);
        const std::optional<ProjectStatus> one = project_entry(config, data, listed.name);
        ASSERT_TRUE(one);
        EXPECT_EQ(*one, listed);
    }
    // The rows differ in what the list says of them, so the check above compares unlike entries.
    EXPECT_NE(all[0].state, all[2].state);
    EXPECT_NE(all[3].problem, "");
    EXPECT_EQ(all[4].state, SiteState::off);
    EXPECT_FALSE(project_entry(config, data, "nobody"));
}

}  // namespace

}  // namespace zephrakon::service
