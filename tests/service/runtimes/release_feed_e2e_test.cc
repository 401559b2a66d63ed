// The release server's side, end to end: a signed list and files on a real HTTPS server, read
// through the settings a test build takes from the environment.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/digest/sha256.h"
#include "core/encodings/base64_hex.h"
#include "core/settings/data_folder.h"
#include "service/host/requests/update_requests.h"
#include "service/runtimes/accepted_list.h"
#include "service/runtimes/app_package.h"
#include "service/runtimes/curl_transport.h"
#include "service/runtimes/file_download.h"
#include "service/runtimes/list_sequences.h"
#include "service/runtimes/update_service.h"
#include "service/runtimes/utc_time.h"
#include "tests/service/runtimes/https_server_test.h"
#include "tests/service/runtimes/manifest_list.h"
#include "tests/support/list_signer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

// Whole seconds since the Unix epoch, the unit in which the tests compute list expiry and the
// request's current time.
std::int64_t system_now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A runtime file of the list for `content`, without addresses.
RuntimeFile entry_for(const std::string& name, const std::string& version, const std::string& content)
{
    RuntimeFile entry;
    entry.name = name;
    entry.version = version;
    entry.size = content.size();
    // The digest is kept as raw bytes here; the JSON of a list needs it as hex, as in
    // offer_package().
    entry.sha256 = sha256(content);
    return entry;
}

// Joins the three parties of a release: the shared HTTPS server, a signer whose key the client
// trusts, and a data folder of the test's own. Tests publish a list, then read it either directly
// with fetch() or through an update service.
class ReleaseFeed : public test::HttpsServerTest {
protected:
    void SetUp() override
    {
#ifndef ZEPHRAKON_TEST_OVERRIDES
        // A skip in SetUp() also keeps the test body from running, so transport_ is never used
        // while null.
        GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
        HttpsServerTest::SetUp();
        environment_.set("ZEPHRAKON_RELEASE_URL", server_->url("/feed/"));
        environment_.set("ZEPHRAKON_TRUSTED_KEY", signer_.trusted_key_text());
        environment_.set("ZEPHRAKON_TLS_CA_FILE", server_->ca_file().string());
        // The CA file has to be in the environment before this line, because tls_ca_file() is read
        // here to build the transport. The list address and trusted key are read later, at each
        // fetch.
        transport_ = make_curl_transport(tls_ca_file());
        ASSERT_TRUE(transport_);
    }

    // A list that expires in a day, signed by `signer`.
    json list(std::int64_t sequence) const
    {
        return {{"schema", 1},
                {"sequence", sequence},
                {"expires", iso_text(system_now() + 86'400)},
                {"runtimes", json::array()}};
    }
    static std::string iso_text(std::int64_t seconds)
    {
        return iso_time(seconds);
    }
    void publish(const json& manifest, const test::ListSigner& signer, const std::string& key_id)
    {
        // The list is turned into text once, so the signature covers exactly the bytes that are
        // served. The key id is passed separately from the signer, which lets a test name a key
        // the client doesn't know.
        const std::string text = manifest.dump(2);
        server_->serve("feed/manifest.json", text);
        server_->serve("feed/manifest.json.sig", signer.sign_as(key_id, text));
    }
    void publish(const json& manifest)
    {
        publish(manifest, signer_, signer_.key_id());
    }

    // The default time is taken anew at each call. A test passes its own value to act as a
    // computer with a wrong clock.
    base::Result<ListFetch> fetch(std::int64_t now = system_now())
    {
        FreshListRequest request;
        request.addresses = runtime_list_addresses();
        request.keys = trusted_list_keys();
        request.now = now;
        // Waits requested through this function return at once, so they don't slow the tests down.
        request.sleep = [](std::int64_t) {};
        return fetch_fresh_runtime_list(*transport_, request, DataFolder(data_.path()).manifest_state());
    }

    // Publishes a list whose app entry offers `package` as version 0.2.0 at `path` + its name.
    void offer_package(const std::string& package, const std::string& path)
    {
        // The file is stored under files/, while `path` decides how it is reached: "/slow/files/"
        // or "/redirect/1/files/" lead to the same file through a special behaviour of the server.
        server_->serve("files/" + package_name_, package);
        json manifest = list(20);
        manifest["app"] = {{"version", "0.2.0"},
                           {"platform", std::string(AppPlatform)},
                           {"size", package.size()},
                           {"sha256", hex_encode(sha256(package))},
                           {"urls", {server_->url(path + package_name_)}}};
        publish(manifest);
    }

    // An update service wired as the service's start-up wires it, with the first check at once.
    std::unique_ptr<UpdateService> make_update_service()
    {
        // Moves the transport out of the fixture. fetch() dereferences transport_ and so must not
        // be called after this.
        std::shared_ptr<HttpTransport> shared = std::move(transport_);
        UpdateServiceOptions options;
        options.data_folder = data_.path();
        options.version = ZEPHRAKON_VERSION_TEXT;
        options.platform = std::string(AppPlatform);
        options.first_delay_ms = 0;
        // The function keeps `this` and reads the fixture's data folder and server settings at
        // each check, so the service must be destroyed before the fixture. The tests hold it in a
        // local variable, which ensures that.
        options.manifests = test::manifest_list([this, shared]() -> base::Result<Manifest> {
            FreshListRequest request;
            request.addresses = runtime_list_addresses();
            request.keys = trusted_list_keys();
            request.now = system_now();
            auto fetched = fetch_fresh_runtime_list(*shared, request, DataFolder(data_.path()).manifest_state());
            if (!fetched)
                return std::move(fetched).refusal();
            return std::move(*fetched->manifest);
        });
        return std::make_unique<UpdateService>(std::move(options), shared);
    }

    // The status once its state is one of `states`, or after 10 s.
    static json wait_for(const UpdateService& service, const std::vector<std::string>& states)
    {
        json status;
        (void)test::wait_until(
            [&] {
                status = update_status_json(service.status());
                return std::find(states.begin(), states.end(), status["state"].get<std::string>()) != states.end();
            },
            std::chrono::seconds(10));
        return status;
    }

    // Every file below the data folder, as relative paths.
    std::vector<std::string> data_files() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data_.path())) {
            if (!entry.is_directory())
                files.push_back(std::filesystem::relative(entry.path(), data_.path()).string());
        }
        // Directory iteration has no fixed order, so the paths are sorted to be comparable with a
        // literal list.
        std::sort(files.begin(), files.end());
        return files;
    }

    test::ListSigner signer_{"release-test-1"};
    test::TempFolder data_;
    std::unique_ptr<HttpTransport> transport_;
    const std::string package_name_ = "Zephrakon-0.2.0-x64" + std::string(AppPackageExtension);
};

// Accepts list 10 first, then offers one bad list after another. Each must be refused with its own
// message, and the recorded state must stay the same byte for byte, since a refused list that
// raised the number could block good ones later.
TEST_F(ReleaseFeed, RefusedListsLeaveTheStateAsItWas)
{
    publish(list(10));
    const auto first = fetch();
    ASSERT_TRUE(first) << first.error();
    const auto state = DataFolder(data_.path()).manifest_state();
    const std::string recorded = test::read_text(state);
    EXPECT_EQ(read_list_sequences(state), (std::map<std::string, std::int64_t>{{"release-test-1", 10}}));

    // Signs under the trusted key's id, so the id is recognised and only the signature check can
    // refuse the list.
    const test::ListSigner stranger("release-test-1");
    json expired = list(11);
    expired["expires"] = iso_text(system_now() - 60);
    struct Row {
        const char* name;
        std::function<void()> publish;
        std::int64_t now;
        std::string message;
    };
    // Taken once, so that the time handed to fetch() and the time formatted into the expected
    // message are the same even if a minute passes meanwhile.
    const std::int64_t now = system_now();
    // Apart from the rolled-back row (9 after 10), the published lists carry 11, so their age
    // can't be the reason for refusal. The wrong-clock list is valid for one day but read three
    // days ahead: the message must blame the clock, not call the list expired. The last row
    // deletes the list that the row before it published.
    const Row rows[] = {
        {"bad signature", [&] { publish(list(11), stranger, "release-test-1"); }, now,
         "the runtime list failed its signature check and was ignored"},
        {"unknown key", [&] { publish(list(11), signer_, "release-test-9"); }, now,
         "the runtime list is signed with a key this version doesn't know"},
        {"rolled back", [&] { publish(list(9)); }, now, "this server sent an older runtime list than one already used"},
        {"expired", [&] { publish(expired); }, now,
         "the runtime list on the server has expired. This is a problem on our side; please try again later"},
        {"wrong clock", [&] { publish(list(11)); }, now + 3 * 86'400,
         "your computer's date or time looks wrong: it says " + format_utc_minutes(now + 3 * 86'400) +
             ", the server says "},
        {"missing list", [&] { std::filesystem::remove(server_->root() / "feed" / "manifest.json"); }, now,
         "couldn't fetch the runtime list: the server answered 404 for " + server_->url("/feed/manifest.json")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.publish();
        const auto fetched = fetch(row.now);
        ASSERT_FALSE(fetched);
        // Only the start is compared, because the clock message goes on with the server's time,
        // which the test can't predict.
        EXPECT_EQ(fetched.error().substr(0, row.message.size()), row.message);
        EXPECT_EQ(test::read_text(state), recorded);
        EXPECT_EQ(data_files(), (std::vector<std::string>{"state/manifest-state.json"}));
    }
}

// Gives each kind of broken download a single address, so the error is that address's own, and
// checks that neither the target nor a partial file remains. The last part shows that a list of
// addresses recovers from a bad one.
TEST_F(ReleaseFeed, RefusedDownloadsLeaveNothingBehind)
{
    // 100,000 + 7 = 100,007 bytes, the size the messages below quote; the short answer stops at
    // half of that, 50,003.
    const std::string content = std::string(100'000, 'r') + "runtime";
    server_->serve("files/php.tar.gz", content);
    RuntimeFile entry = entry_for("php", "8.4.1", content);
    const auto destination = DataFolder(data_.path()).downloads() / "php-8.4.1.tar.gz";
    const std::string label = "couldn't download php 8.4.1: ";
    struct Row {
        const char* name;
        std::string path;
        std::string error;
    };
    const Row rows[] = {
        {"too short", "/short/files/php.tar.gz", label + "the download stopped after 50003 of 100007 bytes"},
        {"too long", "/long/files/php.tar.gz", label + "sent more than the 100007 bytes in the list"},
        {"wrong SHA-256", "/corrupt/files/php.tar.gz", label + "the file's SHA-256 doesn't match the signed list"},
        {"too many redirects", "/redirect/6/files/php.tar.gz",
         label + "the server redirected to an address that isn't allowed"},
        {"https to http", "/to-http/files/php.tar.gz", label + "the server redirected to an address that isn't https"},
        {"missing", "/files/nothing.tar.gz", label + "the server answered 404"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        entry.urls = {server_->url(row.path)};
        const DownloadResult result = download_file(*transport_, entry, destination, {});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, row.error);
        // Only files are counted, so an empty downloads folder may remain.
        EXPECT_TRUE(data_files().empty());
    }
    // The first address answers 404, so the download has to move on to the second, which also
    // shows that two redirects are followed where six were refused above.
    entry.urls = {server_->url("/files/nothing.tar.gz"), server_->url("/redirect/2/files/php.tar.gz")};
    ASSERT_TRUE(download_file(*transport_, entry, destination, {}).ok);
    EXPECT_EQ(test::read_text(destination), content);
}

// Cancels from another thread once data has arrived, and expects the partial file to be seen
// during the download and gone after it.
TEST_F(ReleaseFeed, CancelDuringADownloadLeavesNoPartialFile)
{
    const std::string content(200'000, 's');
    server_->serve("files/slow.zip", content);
    RuntimeFile entry = entry_for("nginx", "1.26.2", content);
    // The second address would deliver the whole file without delay. A cancel must therefore end
    // the whole download, not just move it to the next address.
    entry.urls = {server_->url("/slow/files/slow.zip"), server_->url("/files/slow.zip")};
    const auto destination = DataFolder(data_.path()).downloads() / "nginx.zip";
    std::atomic<bool> cancel{false};
    DownloadOptions options;
    options.cancel = &cancel;
    bool partial_seen = false;
    options.progress = [&](const DownloadProgress& progress) {
        // Waits for 16,384 of the 200,000 bytes, so that there is something on disk to clean up.
        // The flag check stops further cancel threads once the first has set it.
        if (progress.received >= 16'384 && !cancel) {
            partial_seen = std::filesystem::exists(DataFolder(data_.path()).downloads() / "nginx.zip.part");
            std::thread([&cancel] { cancel = true; }).detach();
        }
        // The answer is the same before and after the cancel, so it is the flag that ends the
        // download.
        return true;
    };
    const DownloadResult result = download_file(*transport_, entry, destination, options);
    EXPECT_TRUE(partial_seen);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.error, "the download was cancelled");
    EXPECT_TRUE(data_files().empty());
}

TEST_F(ReleaseFeed, TheUpdateServiceFetchesANewerPackage)
{
    const std::string package = std::string(150'000, 'z') + "package";
    offer_package(package, "/redirect/1/files/");
    // Stands for a partial file from an earlier run. It must be gone once the service is
    // constructed, before start() and without any check having run.
    data_.write("updates/" + package_name_ + ".part", "left by a crash");
    auto service = make_update_service();
    EXPECT_FALSE(std::filesystem::exists(DataFolder(data_.path()).updates() / (package_name_ + ".part")));
    service->start();
    // "failed" ends the wait too, so a failure shows up with its status at once instead of after
    // 10 s.
    const json status = wait_for(*service, {"ready", "failed"});
    const auto file = DataFolder(data_.path()).updates() / package_name_;
    EXPECT_EQ(status["state"], "ready") << status.dump();
    EXPECT_EQ(status["version"], "0.2.0");
    EXPECT_EQ(status["done"], package.size());
    EXPECT_EQ(status["size"], package.size());
    EXPECT_EQ(status["file"], file.string());
    EXPECT_EQ(test::read_text(file), package);
    // The exact list also proves that the finished download left no .part file beside the package.
    EXPECT_EQ(data_files(), (std::vector<std::string>{"state/manifest-state.json", "updates/" + package_name_}));
}

TEST_F(ReleaseFeed, TheUpdateServiceCancelsADownloadOnRequest)
{
    // A large package on the slow path keeps the "downloading" state long enough for the polling
    // to see it.
    offer_package(std::string(400'000, 'q'), "/slow/files/");
    auto service = make_update_service();
    // Nothing is running yet, so there is nothing to cancel and the call says so.
    EXPECT_FALSE(service->cancel());
    // A check may be requested before start(); it must be accepted rather than refused.
    const auto asked = service->request_check();
    ASSERT_TRUE(asked) << asked.error();
    service->start();
    json status = wait_for(*service, {"downloading", "ready", "failed"});
    // "ready" here would mean the package arrived before the test could cancel it, which makes the
    // rest meaningless.
    ASSERT_EQ(status["state"], "downloading") << status.dump();
    // A check asked for meanwhile starts nothing new.
    EXPECT_TRUE(service->request_check());
    EXPECT_TRUE(service->cancel());
    status = wait_for(*service, {"idle", "ready", "failed"});
    // After a cancel the service goes back to "idle", not "failed". It still names the version it
    // found, but no longer reports progress.
    EXPECT_EQ(status["state"], "idle") << status.dump();
    EXPECT_EQ(status["version"], "0.2.0");
    EXPECT_FALSE(status.contains("done"));
    // The list itself was accepted, so its sequence number stays recorded; only the download's
    // files are removed.
    EXPECT_EQ(data_files(), (std::vector<std::string>{"state/manifest-state.json"}));
}

}  // namespace
}  // namespace zephrakon::service
