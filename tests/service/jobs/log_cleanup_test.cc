#include "service/jobs/log_cleanup.h"

#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

void age(const fs::path& path, std::chrono::hours by)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

CleanContext now_context()
{
    CleanContext context;
    context.now = fs::file_time_type::clock::now();
    return context;
}

TEST(IsRotatedLog, NumbersDatesAndOldCopies)
{
    const struct {
        const char* name;
        bool rotated;
    } rows[] = {
        {"php-errors.log.1", true},   {"error.log.2024-05-01.gz", true},
        {"app.log.old", true},        {"APP.LOG.BAK", true},
        {"x.log.gz", true},           {"x.log.zip.gz", true},
        {"x.log.tar", false},         {"app.log", false},
        {"app.log.tmp", false},       {".log.1", false},
        {"a.log.12345678901", false}, {"a.log.1-2", true},
        {"a.log.-1", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_rotated_log(row.name), row.rotated);
    }
}

TEST(OldLogs, RotatedGoCurrentOnesAreEmptiedAfterADay)
{
    TempFolder data;
    const fs::path rotated = data.write("web/logs/php-errors.log.3", "rotated");
    const fs::path fresh = data.write("web/logs/php-errors.log", "fresh");
    const fs::path stale = data.write("web/apps/shop.log", "stale lines");
    const fs::path twin = data.write("cli/php/errors.log", "twin");
    fs::create_hard_link(twin, data / "cli/php-errors-twin.log");
    const fs::path access = data.write("web/logs/shop.access.log", "GET /");
    const fs::path deeper = data.write("web/logs/sites/shop.log", "deeper");
    const fs::path own = data.write("logs/zephrakond.log", "own");
    for (const fs::path& path : {stale, twin, access, deeper, own})
        age(path, std::chrono::hours(48));

    const CleanContext context = now_context();
    std::vector<SkippedItem> skipped;
    const auto items = list_old_logs(data.path(), context, &skipped);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(clean_bytes(items), 7 + 11);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].path, "cli/php/errors.log");
    EXPECT_EQ(skipped[0].reason, "hard_link");

    const CleanResult result = remove_old_logs(data.path(), items, context);
    EXPECT_EQ(result.done, 2);
    EXPECT_EQ(result.freed, 18);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_FALSE(fs::exists(rotated));
    EXPECT_TRUE(fs::exists(stale));
    EXPECT_EQ(fs::file_size(stale), 0u);
    for (const fs::path& path : {fresh, twin, access, deeper, own})
        EXPECT_NE(fs::file_size(path), 0u) << path;
}

TEST(OldLogs, ALinkedLogFolderIsReportedOnceAndLeftWhole)
{
    TempFolder temp;
    const fs::path kept = temp.write("elsewhere/old.log.1", "kept");
    fs::create_directories(temp / "data/web");
    fs::create_directory_symlink(temp / "elsewhere", temp / "data/web/logs");

    std::vector<SkippedItem> skipped;
    const CleanContext context = now_context();
    EXPECT_TRUE(list_old_logs(temp / "data", context, &skipped).empty());
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].path, "web/logs");
    EXPECT_EQ(skipped[0].reason, "link");

    // An item handed in through the link is judged again and refused.
    const CleanResult result =
        remove_old_logs(temp / "data", {{temp / "data/web/logs/old.log.1", 4, false, true}}, context);
    EXPECT_EQ(result.done, 0);
    ASSERT_EQ(result.skipped_items.size(), 1u);
    EXPECT_EQ(result.skipped_items[0].reason, "link");
    EXPECT_TRUE(fs::exists(kept));
}

TEST(OldLogs, AFileThatCantGoIsInUseAndOneWrittenMeanwhileIsLeftQuietly)
{
    TempFolder data;
    const fs::path rotated = data.write("web/logs/a.log.1", "one");
    const fs::path stale = data.write("web/logs/b.log", "two");
    age(stale, std::chrono::hours(48));
    CleanContext context = now_context();
    const auto items = list_old_logs(data.path(), context, nullptr);
    ASSERT_EQ(items.size(), 2u);

    context.remover = [](const CleanItem&, std::error_code& error) {
        error = std::make_error_code(std::errc::device_or_resource_busy);
    };
    fs::last_write_time(stale, fs::file_time_type::clock::now());
    const CleanResult result = remove_old_logs(data.path(), items, context);
    EXPECT_EQ(result.done, 0);
    ASSERT_EQ(result.skipped_items.size(), 1u);
    EXPECT_EQ(result.skipped_items[0].path, "web/logs/a.log.1");
    EXPECT_EQ(result.skipped_items[0].reason, "in_use");
    EXPECT_EQ(result.skipped_items[0].explanation, "in use by another program");
    EXPECT_EQ(test::read_text(stale), "two");
}

}  // namespace
}  // namespace zephrakon::service
