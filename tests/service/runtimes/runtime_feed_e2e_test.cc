// The service's side of the local runtime feed (tools/runtime-feed): what it signs and serves is
// accepted, downloaded and verified as the release server's would be.
#include "tests/support/runtime_feed.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/settings/data_folder.h"
#include "service/host/requests/update_requests.h"
#include "service/runtimes/accepted_list.h"
#include "service/runtimes/app_package.h"
#include "service/runtimes/curl_transport.h"
#include "service/runtimes/file_download.h"
#include "service/runtimes/runtime_entries.h"
#include "service/runtimes/update_service.h"
#include "tests/service/runtimes/manifest_list.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;

namespace {

// Seconds since the Unix epoch, as the list request expects its current time.
std::int64_t system_now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Starts the feed tool and goes through the client's whole path against it: accept the signed
// list, download the offered runtimes, then let an update service fetch the app package. It guards
// the agreement between the tool and the client on list format, signature and file digests.
TEST(RuntimeFeedClient, AcceptsTheFeedsListAndFetchesItsFiles)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    std::string error;
    test::RuntimeFeed::Options feed_options;
    feed_options.runtimes = "composer";
    feed_options.app_version = "0.2.0";
    auto feed = test::RuntimeFeed::start(feed_options, error);
    ASSERT_NE(feed, nullptr) << error;
    test::EnvironmentGuard environment;
    // Without this, a proxy set on the developer's machine could take the requests meant for the
    // local feed.
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        environment.unset(name);
    // Has to come before the transport is made, because tls_ca_file() reads the feed's CA from
    // these variables.
    for (const auto& [name, value] : feed->environment())
        environment.set(name, value);

    test::TempFolder data;
    std::shared_ptr<HttpTransport> transport = make_curl_transport(tls_ca_file());
    ASSERT_TRUE(transport);
    // Used here and again by the update service, with the same state file. The list served the
    // second time must therefore not be older than the one recorded the first time.
    auto fetch = [&] {
        FreshListRequest request;
        request.addresses = runtime_list_addresses();
        request.keys = trusted_list_keys();
        request.now = system_now();
        return fetch_fresh_runtime_list(*transport, request, DataFolder(data.path()).manifest_state());
    };
    const auto fetched = fetch();
    ASSERT_TRUE(fetched) << fetched.error();
    // The streamed front() is evaluated only when the check fails, so it never runs on an empty
    // list.
    EXPECT_TRUE(fetched->warnings.empty()) << fetched->warnings.front();
    ASSERT_TRUE(fetched->manifest->app);
    EXPECT_EQ(fetched->manifest->app->platform, AppPlatform);

    for (const auto& offered : feed->runtimes()) {
        SCOPED_TRACE(offered.name);
        const auto entries = find_runtime_entries(*fetched->manifest, offered.name, offered.platform);
        // Exactly one match is required, so that entries[0] is certainly the file the feed offers.
        ASSERT_EQ(entries.size(), 1u);
        const auto target = DataFolder(data.path()).downloads() / offered.name;
        const DownloadResult result = download_file(*transport, entries[0], target, {});
        EXPECT_TRUE(result.ok) << result.error;
        // Compared with the feed's own source file, not just with the digest in the list.
        EXPECT_EQ(test::read_text(target), test::read_text(offered.file));
    }

    UpdateServiceOptions options;
    options.data_folder = data.path();
    options.version = ZEPHRAKON_VERSION_TEXT;
    options.platform = std::string(AppPlatform);
    options.first_delay_ms = 0;
    // Captures by reference. `fetch`, `transport` and `data` are declared before the service and
    // so outlive it.
    options.manifests = test::manifest_list([&]() -> base::Result<Manifest> {
        auto list = fetch();
        if (!list)
            return std::move(list).refusal();
        return std::move(*list->manifest);
    });
    UpdateService service(std::move(options), transport);
    service.start();
    nlohmann::json status;
    (void)test::wait_until(
        [&] {
            // Stops at either final state, so a failed update is reported at once with its full
            // status.
            status = update_status_json(service.status());
            return status["state"] == "ready" || status["state"] == "failed";
        },
        std::chrono::seconds(10));
    EXPECT_EQ(status["state"], "ready") << status.dump();
    EXPECT_EQ(status["version"], "0.2.0");
    EXPECT_TRUE(std::filesystem::exists(DataFolder(data.path()).updates() /
                                        ("Zephrakon-0.2.0-x64" + std::string(AppPackageExtension))));
}

}  // namespace
}  // namespace zephrakon::service
