/*
 * Checks how a download job's JSON becomes the window's progress text and its DownloadJob record.
 * The two readers are tested apart and share no state. Both must cope with members that are absent
 * or out of range.
 */
#include "window/projects/download_job.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;

constexpr auto English = UiLanguage::english;

// 50 of 200 gives 25%, and 500 of 200 is held at 100%. Without a total the percentage is left out
// but the space before it stays. Finished or stateless jobs give empty text.
TEST(ReplyRecords, DownloadProgress)
{
    const struct {
        const char* name;
        json job;
        std::string text;
    } rows[] = {
        {"quarter",
         {{"state", "downloading"}, {"name", "php"}, {"version", "8.3"}, {"received", 50}, {"total", 200}},
         "Downloading PHP 8.3… 25%"},
        {"past the total",
         {{"state", "downloading"}, {"name", "php"}, {"received", 500}, {"total", 200}},
         "Downloading PHP… 100%"},
        {"no total", {{"state", "downloading"}, {"name", "nginx"}, {"received", 5}}, "Downloading nginx… "},
        {"installing", {{"state", "installing"}, {"name", "node"}, {"version", "22"}}, "Installing Node.js 22…"},
        {"done", {{"state", "done"}, {"name", "php"}}, ""},
        {"no state", {{"name", "php"}}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(download_progress_text(row.job, English), row.text);
    }
}

TEST(ReplyRecords, DownloadJobs)
{
    // The empty version falls back to requested, and received of -1 becomes 0. An id given as text
    // or an empty name rejects the whole job.
    auto job = read_jobs_reply({{"id", 4},
                                {"name", "php"},
                                {"version", ""},
                                {"requested", "8.3"},
                                {"state", "queued"},
                                {"received", -1},
                                {"total", 9}});
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(*job, (DownloadJob{4, "php", "8.3", "queued", 0, 9}));
    EXPECT_FALSE(read_jobs_reply({{"id", "4"}, {"name", "php"}}).has_value());
    EXPECT_FALSE(read_jobs_reply({{"id", 4}, {"name", ""}}).has_value());
}

}  // namespace
}  // namespace zephrakon::window
