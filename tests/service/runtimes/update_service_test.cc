/*
 * Runs UpdateService against a fixture whose fakes decide what each check sees: offer() sets the
 * manifest and the transport's answer, check_now() acts on them, and the outcome is read from the
 * status, the updates folder and the number of requests. A check that finds nothing newer empties
 * the folder, while one that can't get the list leaves a ready package alone. The last test goes
 * through start() and request_check() instead, so it has to wait for its result.
 */
#include "service/runtimes/update_service.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/digest/sha256.h"
#include "core/encodings/base64_hex.h"
#include "service/host/requests/update_requests.h"
#include "tests/service/runtimes/fake_transport.h"
#include "tests/service/runtimes/manifest_list.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
using test::FakeTransport;

// Size and hash come from the real content, so a package served with that content agrees with its
// release. The end of the URL, such as Zephrakon-0.2.0-x64.zpk, is also the file name expected in
// the updates folder.
AppRelease release_of(const std::string& version, const std::string& content, const std::string& platform)
{
    AppRelease release;
    release.version = version;
    release.platform = platform;
    release.size = content.size();
    release.sha256 = sha256(content);
    release.urls = {"https://releases/Zephrakon-" + version + "-x64.zpk"};
    return release;
}

class UpdateServiceTest : public ::testing::Test {
protected:
    UpdateServiceTest() { transport_->block_size = 1000; }

    std::unique_ptr<UpdateService> make(bool with_transport = true)
    {
        UpdateServiceOptions options;
        options.data_folder = folder_.path();
        options.version = "0.1.0";
        options.platform = "linux-x86_64";
        // The lambda reads manifest_ at each check, so offer() may come before or after make() and
        // may change between checks. It holds this, so the service must not outlive the fixture.
        options.manifests = test::manifest_list([this]() -> base::Result<Manifest> {
            if (!manifest_)
                return base::failed(fetch_error_);
            return *manifest_;
        });
        // A fixed clock makes last_checked predictable: 1800000000 seconds after 1970 is
        // 2027-01-15T08:00:00Z.
        options.clock = [] { return std::int64_t{1'800'000'000}; };
        return std::make_unique<UpdateService>(std::move(options),
                                               with_transport ? transport_ : std::shared_ptr<FakeTransport>());
    }
    // Replaces the whole manifest and sets a 200 answer for the release's URL. A test that wants a
    // failed download must set its own answer after this call, not before.
    void offer(const std::string& version, const std::string& content, const std::string& platform = "linux-x86_64")
    {
        manifest_ = Manifest{};
        manifest_->app = release_of(version, content, platform);
        transport_->answer(manifest_->app->urls[0], {200, content});
    }
    std::filesystem::path updates() const { return folder_ / "updates"; }
    // Sorted because directory_iterator gives entries in no set order. It throws when the folder
    // doesn't exist, so an empty result means the folder is there and holds nothing.
    std::vector<std::string> update_files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(updates()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder folder_;
    std::shared_ptr<FakeTransport> transport_ = std::make_shared<FakeTransport>();
    std::optional<Manifest> manifest_;
    std::string fetch_error_ = "couldn't fetch the runtime list: couldn't connect to the server";
    const std::string package_ = std::string(5000, 'p');
};

TEST_F(UpdateServiceTest, DownloadsANewerPackageOnceAndReportsItReady)
{
    auto service = make();
    offer("0.2.0", package_);
    service->check_now();
    const auto file = updates() / "Zephrakon-0.2.0-x64.zpk";
    EXPECT_EQ(update_status_json(service->status()),
              (json{{"state", "ready"},
                    {"available", true},
                    {"current", "0.1.0"},
                    {"version", "0.2.0"},
                    {"size", 5000},
                    {"sha256", hex_encode(sha256(package_))},
                    {"done", 5000},
                    {"file", file.string()},
                    {"last_checked", "2027-01-15T08:00:00Z"}}));
    EXPECT_EQ(test::read_text(file), package_);
    EXPECT_EQ(transport_->requests.size(), 1u);

    // The same offer again: the count stays at 1, so the package on disk is reused.
    service->check_now();
    EXPECT_EQ(update_status_json(service->status())["state"], "ready");
    EXPECT_EQ(transport_->requests.size(), 1u);

    const std::string next = std::string(3000, 'n');
    offer("0.3.0", next);
    transport_->answer(manifest_->app->urls[0], {503});
    service->check_now();
    EXPECT_EQ(update_status_json(service->status())["state"], "failed");
    EXPECT_EQ(update_status_json(service->status())["error"],
              "couldn't download zephrakon 0.3.0: the server answered 503");
    // The 0.2.0 package is gone too: once a newer release is offered, the older file isn't kept as
    // a fallback.
    EXPECT_TRUE(update_files().empty());

    offer("0.3.0", next);
    service->check_now();
    EXPECT_EQ(update_files(), (std::vector<std::string>{"Zephrakon-0.3.0-x64.zpk"}));
    EXPECT_EQ(update_status_json(service->status())["version"], "0.3.0");
}

TEST_F(UpdateServiceTest, NoNewerReleaseEmptiesTheFolder)
{
    struct Row {
        const char* name;
        std::string version;
        std::string platform;
    };
    // 0.2.0 is newer than the running 0.1.0, so the last row ends idle only because its platform
    // isn't linux-x86_64.
    const Row rows[] = {
        {"the running version", "0.1.0", "linux-x86_64"},
        {"an older version", "0.0.9", "linux-x86_64"},
        {"another platform", "0.2.0", "linux-arm64"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Put back for each row: a finished package, and a folder with a file in it that takes a
        // recursive delete.
        folder_.write("updates/Zephrakon-0.2.0-x64.zpk", "old");
        folder_.write("updates/stray/file", "x");
        auto service = make();
        offer(row.version, package_, row.platform);
        service->check_now();
        const json status = update_status_json(service->status());
        EXPECT_EQ(status["state"], "idle");
        EXPECT_FALSE(status.contains("version"));
        EXPECT_TRUE(update_files().empty());
    }
}

TEST_F(UpdateServiceTest, AFailedListKeepsAReadyPackage)
{
    auto service = make();
    // manifest_ is still empty, so this check fails and leaves no last_checked.
    service->check_now();
    EXPECT_EQ(update_status_json(service->status())["state"], "failed");
    EXPECT_EQ(update_status_json(service->status())["error"], fetch_error_);
    EXPECT_FALSE(update_status_json(service->status()).contains("last_checked"));

    offer("0.2.0", package_);
    service->check_now();
    // The list fails again, but with a package ready the state stays ready, where the same failure
    // with nothing downloaded gave failed.
    manifest_.reset();
    service->check_now();
    EXPECT_EQ(update_status_json(service->status())["state"], "ready");
    EXPECT_TRUE(std::filesystem::exists(updates() / "Zephrakon-0.2.0-x64.zpk"));
    EXPECT_FALSE(service->cancel());
}

TEST_F(UpdateServiceTest, StartsWithoutLeftoversAndNeverDeletesThroughALink)
{
    folder_.write("updates/Zephrakon-0.2.0-x64.zpk.part", "partial");
    folder_.write("updates/x.PART", "kept");
    // The service is dropped at once, so what's gone afterwards was removed by making it. The
    // match on .part is case-sensitive: x.PART stays.
    make();
    EXPECT_EQ(update_files(), (std::vector<std::string>{"x.PART"}));

    // The updates folder is a link to the user's own files: nothing there is touched.
    std::filesystem::remove_all(updates());
    folder_.write("elsewhere/precious.part", "mine");
    folder_.write("elsewhere/document", "mine");
    std::filesystem::create_directory_symlink(folder_ / "elsewhere", updates());
    auto service = make();
    // Offering the running version makes the check empty the updates folder, and precious.part has
    // the ending that startup removes, so either clean-up would lose a file if it followed the
    // link.
    offer("0.1.0", package_);
    service->check_now();
    EXPECT_EQ(update_status_json(service->status())["state"], "idle");
    EXPECT_EQ(test::read_text(folder_ / "elsewhere" / "precious.part"), "mine");
    EXPECT_EQ(test::read_text(folder_ / "elsewhere" / "document"), "mine");

    // A link inside the folder goes; what it points to stays.
    std::filesystem::remove(updates());
    std::filesystem::create_directory(updates());
    std::filesystem::create_directory_symlink(folder_ / "elsewhere", updates() / "link");
    // The same service as before, so it has to look at the folder afresh instead of remembering
    // that it was a link.
    service->check_now();
    EXPECT_TRUE(update_files().empty());
    EXPECT_EQ(test::read_text(folder_ / "elsewhere" / "document"), "mine");
}

TEST_F(UpdateServiceTest, WithoutTransportUpdatesAreUnavailable)
{
    auto service = make(false);
    service->start();
    EXPECT_EQ(update_status_json(service->status()),
              (json{{"state", "failed"},
                    {"available", false},
                    {"current", "0.1.0"},
                    {"error", "updates aren't available on this platform yet"}}));
    const auto asked = service->request_check();
    ASSERT_FALSE(asked);
    EXPECT_EQ(asked.error(), "updates aren't available on this platform yet");
}

TEST_F(UpdateServiceTest, AStartedServiceChecksOnRequestUntilItStops)
{
    // Offered before start(), since manifest_ has no lock and a started service may read it from
    // another thread.
    offer("0.2.0", package_);
    auto service = make();
    service->start();
    ASSERT_TRUE(service->request_check());
    (void)test::wait_until([&] { return update_status_json(service->status())["state"] == "ready"; },
                           std::chrono::seconds(5));
    // The wait's own result is dropped; after a timeout this comparison fails and prints the state
    // that was reached.
    EXPECT_EQ(update_status_json(service->status())["state"], "ready");
    service->stop();
    const auto refused = service->request_check();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Zephrakon is stopping");
}

}  // namespace
}  // namespace zephrakon::service
