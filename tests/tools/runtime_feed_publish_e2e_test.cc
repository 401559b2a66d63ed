// runtime-feed --publish: a static folder that a plain HTTPS server publishes, from which a service
// built with the folder's address and key installs runtimes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/environment_guard.h"
#include "tests/support/https_test_server.h"
#include "tests/support/missing_package.h"
#include "tests/support/program_run.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/zeph_run.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;

// Both tests publish below the root of a server of their own. The state folder in `temp_` belongs
// to one test, so publish calls within a test build on each other and calls of different tests
// don't.
class PublishedFeed : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test server runs on this machine. A proxy named in the developer's shell would be
        // asked for its address instead, so both spellings are removed before a child process can
        // inherit them.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            environment_.unset(name);
    }

    // runtime_feed.py --publish into `folder` (below the server's root) at the server's /<folder>.
    ProgramRun publish(const std::string& folder, const std::vector<std::string>& more = {})
    {
        // The state folder and the ready file are the same for each call in a test: a second
        // publish carries on the first one's key and sequence number and overwrites its ready
        // file. The cache lies under the build folder, outside the temporary one.
        std::vector<std::string> args = {ZEPHRAKON_SOURCE_DIR "/tools/runtime-feed/runtime_feed.py",
                                         "--runtimes",
                                         "nginx",
                                         "--cache",
                                         feed_cache_folder(ZEPHRAKON_BUILD_DIR).string(),
                                         "--state",
                                         (temp_ / "state").string(),
                                         "--publish",
                                         (server_.root() / folder).string(),
                                         "--ready-file",
                                         (temp_ / "ready.json").string()};
        // --base-url comes in through `more` and not with the fixed arguments, so a case can leave
        // it out.
        args.insert(args.end(), more.begin(), more.end());
        return run_program("/usr/bin/python3", args, {});
    }

    // Reads the file anew on each call, so the answer belongs to the latest publish. With
    // exceptions off, text that isn't JSON gives a discarded value and not a throw.
    nlohmann::json ready() const { return nlohmann::json::parse(read_text(temp_ / "ready.json"), nullptr, false); }

    EnvironmentGuard environment_;
    TempFolder temp_;
    HttpsTestServer server_;
};

TEST_F(PublishedFeed, AServiceInstallsFromTheFolderAndARepublishReplacesIt)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    // The skip returns from the test, so nothing below runs in such a build.
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    const std::string base = server_.url("/feed");
    // The address goes in with a slash at its end here and without one in the second publish. The
    // printed line has none either time, so the script has to trim it.
    ProgramRun first = publish("feed", {"--base-url", base + "/"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    // The publisher can succeed with an empty list when it has no nginx package; nothing can be
    // installed then, so the test stops here and says which package is missing.
    if (ready()["runtimes"].empty())
        FAIL() << test::missing_package("nginx");
    const std::string key = ready().value("ZEPHRAKON_TRUSTED_KEYS", "");
    EXPECT_TRUE(key.starts_with("local-feed:")) << key;
    // The whole output is compared: two lines, with the key that the ready file also holds.
    EXPECT_EQ(first.out, "ZEPHRAKON_RELEASE_URL=" + base + "\nZEPHRAKON_TRUSTED_KEYS=" + key + "\n");
    auto manifest = nlohmann::json::parse(read_text(server_.root() / "feed/manifest.json"), nullptr, false);
    ASSERT_TRUE(manifest.is_object());
    EXPECT_EQ(manifest.value("sequence", 0), 1);
    // The version comes from the manifest, so the test isn't tied to one release. A version 1.2.3
    // would have to give /runtimes/nginx-1.2.3/nginx-1.2.3-linux-x64.zip below the base address.
    const std::string nginx = manifest["runtimes"][0].value("version", "");
    EXPECT_EQ(manifest["runtimes"][0]["urls"][0],
              base + "/runtimes/nginx-" + nginx + "/nginx-" + nginx + "-linux-x64.zip");
    EXPECT_TRUE(fs::is_regular_file(server_.root() / "feed/manifest.json.sig"));

    ServiceOptions options;
    // The zeph runs below pass the same instance value, which is how they reach this service and
    // not another one on the machine.
    options.instance_value = unique_instance_value("published");
    options.data_folder = temp_ / "data";
    options.environment = {{"ZEPHRAKON_RELEASE_URL", base},
                           {"ZEPHRAKON_TRUSTED_KEY", key},
                           {"ZEPHRAKON_TLS_CA_FILE", server_.ca_file().string()},
                           {"ZEPHRAKON_UPDATE_DELAY", "3600"}};
    ServiceProcess service(options);
    ASSERT_TRUE(service.wait_ready()) << service.error_output();
    fs::create_directories(temp_ / "scratch");
    ZephRun installed =
        run_zeph(temp_ / "scratch", temp_.path(), "install nginx", {{"ZEPHRAKON_INSTANCE", options.instance_value}});
    EXPECT_EQ(installed.code, 0u) << installed.err;
    // Only the end of the output is compared, so lines printed before the result don't matter.
    EXPECT_TRUE(installed.out.ends_with("nginx " + nginx + " is installed in " +
                                        (temp_ / "data/runtimes/nginx" / nginx).string() + "\n"))
        << installed.out;
    (void)run_zeph(temp_ / "scratch", temp_.path(), "service stop", {{"ZEPHRAKON_INSTANCE", options.instance_value}});

    // Published again: the next sequence number, signed by the same key, in the old folder's place.
    ProgramRun second = publish("feed", {"--base-url", base});
    EXPECT_EQ(second.exit_code, 0) << second.err;
    // The output contains the key, so equal output also shows that the second publish didn't make
    // a new one.
    EXPECT_EQ(second.out, first.out);
    manifest = nlohmann::json::parse(read_text(server_.root() / "feed/manifest.json"), nullptr, false);
    EXPECT_EQ(manifest.value("sequence", 0), 2);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(server_.root()))
        left.push_back(entry.path().filename().string());
    // The root may hold nothing but the published folder: a working copy or the replaced folder
    // left beside it would show up here. With a single name expected, the order of the directory
    // listing doesn't matter.
    EXPECT_EQ(left, std::vector<std::string>{"feed"});
}

TEST_F(PublishedFeed, RefusesAFolderOfOtherFilesAndAMissingAddress)
{
    server_.serve("site/index.html", "mine\n");
    ProgramRun foreign = publish("site", {"--base-url", server_.url("/site")});
    // A folder that can't be used ends with 1, wrong arguments end with 2 as in the cases below.
    EXPECT_EQ(foreign.exit_code, 1);
    EXPECT_TRUE(foreign.err.ends_with("runtime-feed: " + (server_.root() / "site").string() +
                                      " isn't empty and holds no runtime list of an earlier --publish; name a new "
                                      "folder\n"))
        << foreign.err;
    // The refusal has to come before anything in the folder is touched.
    EXPECT_EQ(read_text(server_.root() / "site/index.html"), "mine\n");

    struct AddressCase {
        const char* name;
        std::vector<std::string> args;
    };
    // A plain http address is refused with the same message as a missing one.
    const AddressCase cases[] = {{"none", {}}, {"http", {"--base-url", "http://127.0.0.1/feed"}}};
    for (const AddressCase& row : cases) {
        SCOPED_TRACE(row.name);
        ProgramRun refused = publish("feed", row.args);
        EXPECT_EQ(refused.exit_code, 2);
        EXPECT_TRUE(refused.err.ends_with(
            "error: --publish needs --base-url with the https:// address the folder is published at\n"))
            << refused.err;
        // Checked within the loop, so each refusal has to happen before the folder is created.
        EXPECT_FALSE(fs::exists(server_.root() / "feed"));
    }
}

}  // namespace
}  // namespace zephrakon::test
