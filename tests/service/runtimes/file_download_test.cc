/*
 * Drives download_file and fetch_small through a fake transport that answers from a table and
 * records addresses and time limits. A list entry is built from the right content, and the table
 * then serves that content or a damaged form of it. After a download the tests look at the result,
 * at the requests made, and at the finished file and its ".part" working file on disk. This shows
 * when an address is skipped, when a file is reused and what a failure leaves behind.
 */
#include "service/runtimes/file_download.h"

#include <gtest/gtest.h>

#include "core/digest/sha256.h"
#include "tests/service/runtimes/fake_transport.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using test::FakeTransport;

// Size and digest are taken from the content given, so a mismatch in a test comes from what the
// transport serves or what is on disk.
RuntimeFile entry_for(const std::string& content, std::vector<std::string> urls)
{
    RuntimeFile entry;
    entry.name = "php";
    entry.version = "8.4.1";
    entry.size = content.size();
    entry.sha256 = sha256(content);
    entry.urls = std::move(urls);
    return entry;
}

class FileDownload : public ::testing::Test {
protected:
    std::filesystem::path destination() const { return folder_ / "downloads" / "php.zip"; }
    // Must match the name download_file gives its working file, or the checks that it is gone
    // would pass without testing anything.
    std::filesystem::path working() const { return folder_ / "downloads" / "php.zip.part"; }
    // Nothing but the finished file (when there is one) is left in the downloads folder.
    void expect_left_only(bool finished) const
    {
        EXPECT_FALSE(std::filesystem::exists(working()));
        EXPECT_EQ(std::filesystem::exists(destination()), finished);
    }

    test::TempFolder folder_;
    FakeTransport transport_;
    // 200,003 bytes, the size quoted in the expected errors; in blocks of 4096 it takes 49 calls
    // to the sink.
    const std::string content_ = std::string(200'000, 'z') + "end";
};

TEST_F(FileDownload, TriesAddressesInOrderAndKeepsOnlyAVerifiedFile)
{
    const std::string a = "https://a/php.zip", b = "https://b/php.zip";
    std::string changed = content_;
    // Keeps the length the same, so the size check passes and only the SHA-256 can catch it.
    changed[10] = 'y';
    struct Row {
        const char* name;
        FakeTransport::Answer first;
        FakeTransport::Answer second;
        bool ok;
        // With both addresses failing, the error is the one from the last address tried, as the
        // two rows with 503 and a transport failure in either order show.
        const char* error;
    };
    const Row rows[] = {
        {"404 then the right file", {404}, {200, content_}, true, ""},
        {"one byte too many",
         {200, content_ + "x"},
         {200, content_ + "x"},
         false,
         "couldn't download php 8.4.1: sent more than the 200003 bytes in the list"},
        {"too short",
         {200, content_.substr(0, 1000)},
         {200, content_.substr(0, 1000)},
         false,
         "couldn't download php 8.4.1: the download stopped after 1000 of 200003 bytes"},
        {"one changed byte",
         {200, changed},
         {200, changed},
         false,
         "couldn't download php 8.4.1: the file's SHA-256 doesn't match the signed list"},
        {"transport failure then 503",
         {0, "", "couldn't connect to the server"},
         {503},
         false,
         "couldn't download php 8.4.1: the server answered 503"},
        {"503 then transport failure",
         {503},
         {0, "", "couldn't connect to the server"},
         false,
         "couldn't download php 8.4.1: couldn't connect to the server"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The first row leaves a finished file, and a correct file is reused without a request, so
        // without this the later rows would succeed at once.
        std::filesystem::remove_all(folder_ / "downloads");
        // Replaces the answer left by the row before.
        transport_.answer(a, row.first);
        transport_.answer(b, row.second);
        transport_.block_size = 4096;
        const DownloadResult result = download_file(transport_, entry_for(content_, {a, b}), destination(), {});
        EXPECT_EQ(result.ok, row.ok);
        EXPECT_FALSE(result.cancelled);
        if (!row.ok) {
            EXPECT_EQ(result.error, row.error);
        }
        expect_left_only(row.ok);
        if (row.ok) {
            EXPECT_EQ(test::read_text(destination()), content_);
        }
    }
}

TEST_F(FileDownload, ReusesACorrectFileAndReplacesAWrongOne)
{
    const RuntimeFile entry = entry_for(content_, {"https://a/php.zip"});
    transport_.answer("https://a/php.zip", {200, content_});
    folder_.write("downloads/php.zip", content_);
    ASSERT_TRUE(download_file(transport_, entry, destination(), {}).ok);
    // No request at all: the file on disk was checked against the entry and found right.
    EXPECT_TRUE(transport_.requests.empty());

    std::string changed = content_;
    // Again the same size, so the file must be hashed to be found wrong.
    changed.back() = '!';
    folder_.write("downloads/php.zip", changed);
    ASSERT_TRUE(download_file(transport_, entry, destination(), {}).ok);
    // The count covers both calls, so this one request belongs to the second.
    EXPECT_EQ(transport_.requests.size(), 1u);
    EXPECT_EQ(test::read_text(destination()), content_);
}

TEST_F(FileDownload, CancelAndRefusedProgressLeaveNothing)
{
    transport_.answer("https://a/php.zip", {200, content_});
    transport_.answer("https://b/php.zip", {200, content_});
    transport_.block_size = 4096;
    const RuntimeFile entry = entry_for(content_, {"https://a/php.zip", "https://b/php.zip"});

    std::atomic<bool> cancel{false};
    DownloadOptions options;
    options.cancel = &cancel;
    bool saw_working_file = false;
    options.progress = [&](const DownloadProgress& progress) {
        // Seen from inside the callback, because the working file exists only while the download
        // runs.
        saw_working_file = std::filesystem::exists(working());
        // With blocks of 4096 this is reached at the second block; the callback still returns
        // true, so the flag alone has to stop the download.
        if (progress.received >= 8192)
            cancel = true;
        return true;
    };
    DownloadResult result = download_file(transport_, entry, destination(), options);
    EXPECT_TRUE(saw_working_file);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.error, "the download was cancelled");
    expect_left_only(false);
    // The second address would have served the right file, so a single request shows that a cancel
    // doesn't move on to the next address.
    EXPECT_EQ(transport_.requests.size(), 1u);

    std::vector<DownloadProgress> seen;
    DownloadOptions refusing;
    refusing.progress = [&](const DownloadProgress& progress) {
        seen.push_back(progress);
        // Refusing has the same outcome as the cancel flag: the result is cancelled, with the same
        // message.
        return false;
    };
    result = download_file(transport_, entry, destination(), refusing);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.error, "the download was cancelled");
    // One report only: nothing more is received after the refusal at the first block.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].received, 4096u);
    EXPECT_EQ(seen[0].total, content_.size());
    EXPECT_EQ(seen[0].url_index, 0u);
    expect_left_only(false);
}

TEST_F(FileDownload, RefusesWithoutAddressesOrAWritableFolder)
{
    DownloadResult result = download_file(transport_, entry_for(content_, {}), destination(), {});
    EXPECT_EQ(result.error, "couldn't download php 8.4.1: the list gives no address for it");

    folder_.write("blocked", "a file where a folder should be");
    result = download_file(transport_, entry_for(content_, {"https://a/x"}), folder_ / "blocked" / "php.zip", {});
    // Matches only the start of the message, as the rest is the system's reason.
    EXPECT_EQ(result.error.rfind("can't create " + (folder_ / "blocked").string() + ": ", 0), 0u) << result.error;
    EXPECT_TRUE(transport_.requests.empty());

    // A folder that can't be cleared away holds the working file's name: the failure says why.
    std::filesystem::create_directories(working() / "inside");
    // The folder at the working path isn't empty, so a plain remove can't delete it, and creating
    // the file there fails.
    result = download_file(transport_, entry_for(content_, {"https://a/x"}), destination(), {});
    EXPECT_EQ(result.error, "can't write " + working().string() + ": open: File exists");
    EXPECT_TRUE(transport_.requests.empty());
}

TEST_F(FileDownload, ScalesTheTimeLimitWithTheSize)
{
    // The values fit 120 seconds plus one for each full 16,384 bytes, up to a day: 1,048,576 bytes
    // add 64 and give 184, and 1,413,611,520 bytes add 86,280 and land exactly on 86,400.
    EXPECT_EQ(download_limit_seconds(1), 120);
    EXPECT_EQ(download_limit_seconds(1'048'576), 184);
    EXPECT_EQ(download_limit_seconds(1'413'611'520), 86'400);
    EXPECT_EQ(download_limit_seconds(4'294'967'296), 86'400);
    transport_.answer("https://a/php.zip", {200, content_});
    ASSERT_TRUE(download_file(transport_, entry_for(content_, {"https://a/php.zip"}), destination(), {}).ok);
    // 200,003 / 16,384 is 12 in whole numbers, so the limit passed to the transport is 120 + 12 =
    // 132.
    EXPECT_EQ(transport_.limits, (std::vector<std::int64_t>{132}));
}

TEST(FetchSmall, AcceptsExactlyTheCap)
{
    FakeTransport transport;
    // Doesn't divide 4096 evenly, so the cap is met inside a block: four blocks make 4000 bytes,
    // and a fifth brings the last 96 or 97.
    transport.block_size = 1000;
    transport.answer("https://a/sig", {200, std::string(4096, 's'), "", 77});
    transport.answer("https://a/big", {200, std::string(4097, 's')});
    const Fetched exact = fetch_small(transport, "https://a/sig", 4096, nullptr);
    EXPECT_FALSE(exact.too_large);
    EXPECT_EQ(exact.body.size(), 4096u);
    EXPECT_EQ(exact.date, 77);
    const Fetched over = fetch_small(transport, "https://a/big", 4096, nullptr);
    EXPECT_TRUE(over.too_large);
    // The block that would pass the cap is dropped whole: 4000 + 97 is more than 4096, so the body
    // stays at 4000.
    EXPECT_EQ(over.body.size(), 4000u);
    EXPECT_EQ(transport.limits, (std::vector<std::int64_t>{60, 60}));
}

}  // namespace
}  // namespace zephrakon::service
