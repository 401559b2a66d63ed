#include "service/jobs/leftover_cleanup.h"

#include <chrono>

#include <gtest/gtest.h>

#include "service/jobs/log_cleanup.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::steady_clock;
using test::TempFolder;

struct LeftoverData {
    TempFolder temp;
    fs::path data = temp / "data";

    LeftoverData()
    {
        temp.write("outside/keep.txt", "keep");
        temp.write("data/downloads/php-8.2.tar.gz.part", std::string(10, 'p'));
        temp.write("data/downloads/.hidden.part", "h");
        temp.write("data/downloads/php-8.2.tar.gz", "done");
        temp.write("data/runtimes/php/.staging-ab12/bin/php", std::string(30, 's'));
        temp.write("data/runtimes/php/.staging-ab12/lib/x.so", std::string(5, 'x'));
        fs::create_directory_symlink(temp / "outside", data / "runtimes/php/.staging-ab12/lib/outside");
        temp.write("data/runtimes/php/8.2.27/bin/php", "installed");
        temp.write("data/templates/job-3/step-1.log", std::string(4, 'j'));
        temp.write("data/templates/notes.txt", "not a job");
        fs::create_directory_symlink(temp / "outside", data / "runtimes/node");
    }
};

TEST(Leftovers, StagingDownloadsAndJobFoldersGoLinksAreLeft)
{
    LeftoverData fixture;
    const CleanContext context;
    std::vector<SkippedItem> skipped;
    const auto items = list_leftovers(fixture.data, false, false, steady_clock::now() + hours(1), context, &skipped);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(clean_bytes(items), 10 + 35 + 4);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].path, "runtimes/node");
    EXPECT_EQ(skipped[0].reason, "link");

    const CleanResult result = remove_leftovers(fixture.data, items, context);
    EXPECT_EQ(result.done, 3);
    EXPECT_EQ(result.freed, 49);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_FALSE(fs::exists(fixture.data / "downloads/php-8.2.tar.gz.part"));
    EXPECT_FALSE(fs::exists(fixture.data / "runtimes/php/.staging-ab12"));
    EXPECT_FALSE(fs::exists(fixture.data / "templates/job-3"));
    for (const char* kept :
         {"downloads/.hidden.part", "downloads/php-8.2.tar.gz", "runtimes/php/8.2.27/bin/php", "templates/notes.txt"})
        EXPECT_TRUE(fs::exists(fixture.data / kept)) << kept;
    EXPECT_EQ(test::read_text(fixture.temp / "outside/keep.txt"), "keep");
}

TEST(Leftovers, BusyWorkKeepsItsPlacesOut)
{
    LeftoverData fixture;
    const CleanContext context;
    const auto deadline = steady_clock::now() + hours(1);
    const auto runtimes_busy = list_leftovers(fixture.data, true, false, deadline, context, nullptr);
    ASSERT_EQ(runtimes_busy.size(), 1u);
    EXPECT_EQ(runtimes_busy[0].path, fixture.data / "templates/job-3");
    const auto templates_busy = list_leftovers(fixture.data, false, true, deadline, context, nullptr);
    EXPECT_EQ(clean_bytes(templates_busy), 45);
}

TEST(Leftovers, ItemsThatArentLeftoversOrAreProtectedAreRefused)
{
    LeftoverData fixture;
    CleanContext context;
    context.protected_folders = {fixture.data / "templates"};
    context.labels = {"project:jobs"};
    const std::vector<CleanItem> items = {
        {fixture.data / "runtimes/php/8.2.27", 9, true, true},
        {fixture.data / "templates/job-3", 4, true, true},
        {fixture.data / "runtimes/node/.staging-x", 0, true, true},
    };
    fs::create_directory(fixture.temp / "outside/.staging-x");
    const CleanResult result = remove_leftovers(fixture.data, items, context);
    EXPECT_EQ(result.done, 0);
    ASSERT_EQ(result.skipped_items.size(), 3u);
    EXPECT_EQ(result.skipped_items[0].path, "runtimes/php/8.2.27");
    EXPECT_EQ(result.skipped_items[0].reason, "not_allowed");
    EXPECT_EQ(result.skipped_items[0].explanation, "it isn't something the clean-up removes");
    EXPECT_EQ(result.skipped_items[1].reason, "protected");
    EXPECT_EQ(result.skipped_items[1].explanation, "it's inside project jobs");
    EXPECT_EQ(result.skipped_items[2].path, "runtimes/node");
    EXPECT_EQ(result.skipped_items[2].reason, "link");
    EXPECT_TRUE(fs::exists(fixture.data / "runtimes/php/8.2.27"));
    EXPECT_TRUE(fs::exists(fixture.data / "templates/job-3"));
    EXPECT_TRUE(fs::exists(fixture.temp / "outside/.staging-x"));
}

}  // namespace
}  // namespace zephrakon::service
