// The first-run download rows and the texts made of them.
#include "window/firstrun/download_rows.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using State = DownloadRow::State;

DownloadRow row(const char* label, State state)
{
    DownloadRow made;
    made.label = label;
    made.state = state;
    return made;
}

// Sizes count in steps of 1024, with one decimal below 10 that is dropped when it is zero.
TEST(DownloadRowsTest, SizeText)
{
    struct Row {
        std::uint64_t bytes;
        const char* expected;
    };
    // 1310720 bytes are 1.25 MB and read "1.3 MB". 1048575 is one byte short of a megabyte, so it
    // stays in KB and rounds to "1024 KB"; the unit is chosen before rounding.
    const Row rows[] = {{0, "0 KB"},          {500, "0.5 KB"},     {1536, "1.5 KB"},    {10240, "10 KB"},
                        {1048575, "1024 KB"}, {1310720, "1.3 MB"}, {15728640, "15 MB"}, {1048576, "1 MB"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(size_text(row.bytes), row.expected);
    }
}

TEST(DownloadRowsTest, EachRequestGetsItsState)
{
    const std::vector<RuntimeRequest> requests = {{"nginx", "1.27.3"}, {"php", "8.5.2"},     {"node", "24.11.0"},
                                                  {"composer", ""},    {"python", "3.13.1"}, {"mariadb", "11.4.4"}};
    // PHP 8.5.1 is installed but 8.5.2 is requested, so that row is not ready: the version has to
    // match, not just the name.
    const RuntimeInfo installed = {{"nginx", {"1.27.3"}}, {"php", {"8.5.1"}}};
    // Job 8 is merely queued. Its row reads as waiting and carries job number 0, whereas the
    // running job 7 passes its number on.
    const std::vector<DownloadJob> jobs = {{7, "php", "8.5.2", "downloading", 1310720, 15728640},
                                           {8, "node", "24.11.0", "queued", 0, 0}};
    // PHP has both a failed earlier try and a running job; the running job wins. MariaDB appears
    // in none of the three sources and so waits.
    const std::map<std::string, FinishedJob> finished = {{"composer", {"failed", "the checksum didn't match"}},
                                                         {"python", {"cancelled", ""}},
                                                         {"php", {"failed", "earlier try"}}};
    std::vector<DownloadRow> rows = first_run_download_rows(requests, installed, jobs, finished, UiLanguage::english);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].label, "nginx 1.27.3");
    EXPECT_EQ(rows[0].state, State::ready);
    EXPECT_EQ(rows[0].status, "Ready");
    EXPECT_EQ(rows[1].state, State::downloading);
    EXPECT_EQ(rows[1].status, "Downloading… 1.3 MB of 15 MB");
    EXPECT_EQ(rows[1].job, 7);
    // The fraction is optional, so the test stops here if it is missing and does not read an empty
    // value on the next line.
    ASSERT_TRUE(rows[1].fraction);
    EXPECT_DOUBLE_EQ(*rows[1].fraction, 1310720.0 / 15728640.0);
    EXPECT_EQ(rows[2].state, State::waiting);
    EXPECT_EQ(rows[2].job, 0);
    EXPECT_EQ(rows[3].label, "Composer");
    EXPECT_EQ(rows[3].state, State::failed);
    EXPECT_EQ(rows[3].status, "Failed: the checksum didn't match");
    EXPECT_EQ(rows[4].state, State::cancelled);
    EXPECT_EQ(rows[5].state, State::waiting);
    DownloadCounts counts = download_counts(rows);
    EXPECT_EQ(counts.ready, 1u);
    // The cancelled Python row counts as failed along with Composer. With nginx ready, the other
    // three of the six are still waiting or running.
    EXPECT_EQ(counts.failed, 2u);
    EXPECT_EQ(counts.total, 6u);
}

TEST(DownloadRowsTest, ReadySummary)
{
    // Four rows, two of them ready, give "2 of 4 ready": the failed row stays in the total and is
    // also named at the end with advice to try again.
    std::vector<DownloadRow> rows = {row("nginx 1.27.3", State::ready), row("PHP 8.5.2", State::ready),
                                     row("Node.js 24.11.0", State::downloading), row("Python 3.13.1", State::failed)};
    EXPECT_EQ(first_run_ready_text(rows, UiLanguage::english, false),
              "nginx 1.27.3, PHP 8.5.2 · still downloading: 2 of 4 ready · Python 3.13.1 didn't download; try again "
              "in Settings → Runtimes");
    // With no rows, the flag picks the sentence: true for downloads that were skipped, false for a
    // pointer to the settings.
    EXPECT_EQ(first_run_ready_text({}, UiLanguage::english, true),
              "Nothing downloaded yet; a project offers what it needs.");
    EXPECT_EQ(first_run_ready_text({}, UiLanguage::english, false),
              "Nothing downloaded yet. Settings → Runtimes has every version.");
    // In Arabic the Latin names are wrapped in U+202A and U+202C, which keeps them running left to
    // right inside right-to-left text.
    EXPECT_EQ(first_run_ready_text({row("nginx 1.27.3", State::ready)}, UiLanguage::arabic, false),
              "\u202Anginx 1.27.3\u202C");
    EXPECT_EQ(join_with({}, ", "), "");
}

// Once the downloads have started, the Runtimes step says how many are ready only while some
// still run; after that it sums them up as the Ready step does, in the language's own commas.
TEST(DownloadRowsTest, ProgressLineAfterTheDownloadsStarted)
{
    // The first case still has a row downloading and gets the count, 1 of 2. In the others nothing
    // runs any more, so the ready names are listed, with a failed one after a dot. In Arabic the
    // list uses the comma U+060C, and one pair of direction marks encloses the whole list, not one
    // pair per name.
    const struct {
        const char* name;
        std::vector<DownloadRow> rows;
        UiLanguage language;
        std::string expected;
    } cases[] = {
        {"still downloading",
         {row("nginx 1.22.1", State::ready), row("Composer 2.5.5", State::downloading)},
         UiLanguage::english,
         "1 of 2 ready. You can go on to the next step; the downloads keep going, also if you close the window."},
        {"all done",
         {row("nginx 1.22.1", State::ready), row("Composer 2.5.5", State::ready),
          row("phpMyAdmin 5.2.1", State::ready)},
         UiLanguage::english,
         "nginx 1.22.1, Composer 2.5.5, phpMyAdmin 5.2.1"},
        {"done, one failed",
         {row("nginx 1.22.1", State::ready), row("phpMyAdmin 5.2.1", State::failed)},
         UiLanguage::english,
         "nginx 1.22.1 · phpMyAdmin 5.2.1 didn't download; try again in Settings → Runtimes"},
        {"all done in Arabic",
         {row("nginx 1.22.1", State::ready), row("Composer 2.5.5", State::ready)},
         UiLanguage::arabic,
         "\u202Anginx 1.22.1\u060C Composer 2.5.5\u202C"},
    };
    for (const auto& each : cases) {
        // The trace names the case in a failure message, since the loop reports the same line for
        // all of them.
        SCOPED_TRACE(each.name);
        EXPECT_EQ(first_run_progress_text(each.rows, each.language), each.expected);
    }
}

}  // namespace
}  // namespace zephrakon::window
