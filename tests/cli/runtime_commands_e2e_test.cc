// zeph runtimes, install and uninstall against a real zephrakond on the local runtime feed, and
// the update requests of that service.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client/service_client.h"
#include "core/processes/child_process.h"
#include "platform/process/run_with_timeout.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Slow enough that a download is seen under way, and can be interrupted, yet quick to finish.
constexpr std::uint64_t FeedRate = 1'000'000;

// Gives each test a fresh local feed and a service that is pointed at it. The feed has to start
// first, because the service's environment comes from it. Commands go through zeph(), or
// start_zeph() and finish() when something must happen while zeph runs; call() asks the service
// directly.
class RuntimeCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef ZEPHRAKON_TEST_OVERRIDES
        // This returns from SetUp at once. TearDown still runs after a skip or a failed ASSERT, so
        // it has to cope with a service_ that was never made.
        GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
        // A proxy set on the developer's machine could catch the requests meant for the local
        // feed, so these go before the feed and the service start.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            environment_.unset(name);
        test::RuntimeFeed::Options options;
        options.runtimes = "nginx,php";
        // Newer than the 0.1.0 that the service reports as its own version, so the update test has
        // something to fetch.
        options.app_version = "0.2.0";
        options.rate = FeedRate;
        std::string error;
        feed_ = test::RuntimeFeed::start(options, error);
        ASSERT_NE(feed_, nullptr) << error;
        if (!feed_->find("nginx") || !feed_->find("php"))
            FAIL() << test::missing_package("nginx and php8.2-cgi");

        test::ServiceOptions service;
        service.instance_value = test::unique_instance_value("runtimes");
        service.data_folder = data_.path();
        service.environment = feed_->environment();
        service.environment.emplace_back("ZEPHRAKON_UPDATE_DELAY", "3600");
        service_ = std::make_unique<test::ServiceProcess>(service);
        ASSERT_TRUE(service_->wait_ready()) << service_->error_output();
        instance_value_ = service.instance_value;
    }

    // Asks the service to quit and gives it ten seconds. One that was never started or has already
    // ended is left alone, and a failed connection isn't counted as a failure of the test.
    void TearDown() override
    {
        if (service_ && !service_->ended()) {
            auto client = connect();
            if (client)
                (void)client->call("quit", json::object());
            (void)service_->wait_exit(std::chrono::seconds(10));
        }
    }

    std::optional<client::ServiceClient> connect()
    {
        std::string error;
        return client::connect_service(service_->instance(), error, 10000);
    }

    // For requests that must succeed: a refusal or a missing reply fails the test and gives a null
    // value. Code that expects a refusal, such as the polling for a job, uses connect() itself.
    json call(const std::string& method, const json& params = json::object())
    {
        auto client = connect();
        EXPECT_TRUE(client);
        if (!client)
            return {};
        auto reply = client->call(method, params);
        EXPECT_TRUE(reply && reply->ok) << method << ": " << (reply ? reply->message : "no reply");
        return reply && reply->ok ? reply->result : json();
    }

    // Starts zeph with the words; the shell gives way to it, so the pid is zeph's own.
    std::unique_ptr<core::ChildProcess> start_zeph(const std::string& words)
    {
        core::ProcessRequest request;
        request.program = "/bin/sh";
        // The words go in unquoted so that the shell splits "install php 8.2" into three
        // arguments. Output always goes to the same two files, so one run has to be finished
        // before the next one starts.
        request.raw_args = "exec " + core::shell_quote(ZEPHRAKON_BUILD_DIR "/bin/zeph") + " " + words + " >" +
            core::shell_quote((scratch_ / "out").string()) + " 2>" + core::shell_quote((scratch_ / "err").string());
        request.working_dir = scratch_.path();
        request.env_set = {{"ZEPHRAKON_INSTANCE", instance_value_}};
        std::string error;
        auto child = core::start_process(request, error);
        EXPECT_TRUE(child) << error;
        return child;
    }

    struct Run {
        // Empty when there is no exit code, for instance because zeph couldn't be started. An
        // empty value equals no number, so the callers' checks of the code fail by themselves.
        std::optional<std::uint32_t> code;
        std::string out;
        std::string err;
    };
    Run finish(core::ChildProcess& child)
    {
        Run run;
        // The files are read only after the wait, since their content is complete only once zeph
        // has ended.
        run.code = child.wait(std::chrono::seconds(120));
        run.out = test::read_text(scratch_ / "out");
        run.err = test::read_text(scratch_ / "err");
        return run;
    }
    Run zeph(const std::string& words)
    {
        auto child = start_zeph(words);
        return child ? finish(*child) : Run{};
    }

    test::EnvironmentGuard environment_;
    test::TempFolder data_;
    test::TempFolder scratch_;
    // The feed is declared before the service, so the service is destroyed first and doesn't lose
    // its feed while it still runs.
    std::unique_ptr<test::RuntimeFeed> feed_;
    std::unique_ptr<test::ServiceProcess> service_;
    std::string instance_value_;
};

TEST_F(RuntimeCommands, ListInstallCancelAndRemove)
{
    // The expected versions are taken from the feed, so the test holds for whichever nginx and PHP
    // it offers.
    const std::string nginx = feed_->find("nginx")->version;
    const std::string php = feed_->find("php")->version;

    Run listed = zeph("runtimes");
    EXPECT_EQ(listed.code, 0u) << listed.err;
    EXPECT_TRUE(listed.out.starts_with("Installed:\n  nothing yet\n\nAvailable for linux-x64 (list 1, valid until "))
        << listed.out;
    EXPECT_NE(listed.out.find("  nginx     " + nginx), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("  php       " + php), std::string::npos) << listed.out;

    Run installed = zeph("install nginx");
    EXPECT_EQ(installed.code, 0u) << installed.err;
    const fs::path nginx_folder = data_ / "runtimes" / "nginx" / nginx;
    EXPECT_NE(installed.out.find("\rDownloading nginx " + nginx + ": "), std::string::npos) << installed.out;
    EXPECT_TRUE(installed.out.ends_with("nginx " + nginx + " is installed in " + nginx_folder.string() + "\n"))
        << installed.out;
    EXPECT_TRUE(fs::exists(nginx_folder / ".zephrakon-runtime.json"));
    // Running the installed program shows that it was unpacked whole and may be executed, which a
    // check for the file alone would not.
    const auto nginx_version = platform::run_with_timeout(nginx_folder / "nginx", {"-v"}, 10000);
    ASSERT_TRUE(nginx_version) << nginx_version.error();
    EXPECT_EQ(*nginx_version, 0u);

    // Ctrl+C while php downloads: one cancel, exit 130, nothing left behind.
    auto interrupted = start_zeph("install php");
    ASSERT_TRUE(interrupted);
    json job;
    bool downloading = false;
    const bool settled = test::wait_until(
        [&] {
            // The job is there once zeph has asked for it.
            auto client = connect();
            // Returning true ends the wait at once when the service can't be reached. downloading
            // is still false then, so the ASSERT after the wait stops the test.
            EXPECT_TRUE(client);
            if (!client)
                return true;
            // The nginx install above was job 1, so php gets 2. Another install added before this
            // point would shift the number.
            auto reply = client->call("jobs.get", json{{"id", 2}});
            EXPECT_TRUE(reply);
            if (!reply)
                return true;
            // A refusal means the job doesn't exist yet; the empty object then gives an empty
            // state and the polling goes on.
            job = reply->ok ? reply->result : json::object();
            const std::string state = job.value("state", "");
            // Some bytes must have arrived, so that the interrupt hits a transfer under way and
            // there is a partial file to clean up. A job that is done or failed ends the wait as
            // well, since it won't come back to downloading.
            downloading = state == "downloading" && job.value("received", 0) > 0;
            return downloading || state == "done" || state == "failed";
        },
        std::chrono::seconds(120));
    ASSERT_TRUE(settled && downloading) << job.dump();
    const auto killed = platform::run_with_timeout("/bin/kill", {"-INT", std::to_string(interrupted->pid())}, 10000);
    EXPECT_TRUE(killed && *killed == 0u) << (killed ? "kill ended with " + std::to_string(*killed) : killed.error());
    Run cancelled = finish(*interrupted);
    // 130 is the usual code for a program ended by Ctrl+C: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(cancelled.code, 130u) << cancelled.err;
    EXPECT_NE(cancelled.out.find("\rDownloading php " + php + ": "), std::string::npos) << cancelled.out;
    EXPECT_TRUE(cancelled.out.ends_with("Install cancelled.\n")) << cancelled.out;
    EXPECT_EQ(call("jobs.get", {{"id", 2}})["message"], "cancelled");
    // Neither the partial download nor an empty php folder under runtimes may remain.
    EXPECT_TRUE(fs::is_empty(data_ / "downloads"));
    EXPECT_FALSE(fs::exists(data_ / "runtimes" / "php"));

    // The same package must install after the cancelled attempt, and the series 8.2 has to resolve
    // to the full version that the feed lists.
    Run series = zeph("install php 8.2");
    EXPECT_EQ(series.code, 0u) << series.err;
    const fs::path php_folder = data_ / "runtimes" / "php" / php;
    EXPECT_NE(series.out.find("%)"), std::string::npos) << series.out;
    EXPECT_TRUE(series.out.ends_with("php " + php + " is installed in " + php_folder.string() + "\n")) << series.out;
    const auto php_version = platform::run_with_timeout(php_folder / "php", {"-v"}, 10000);
    ASSERT_TRUE(php_version) << php_version.error();
    EXPECT_EQ(*php_version, 0u);

    listed = zeph("runtimes");
    EXPECT_NE(listed.out.find("  nginx     " + nginx + "    " + nginx_folder.string() + "\n"), std::string::npos)
        << listed.out;

    // The service's own nginx stays while it is the only one.
    Run kept = zeph("uninstall nginx " + nginx);
    EXPECT_EQ(kept.code, 1u);
    EXPECT_EQ(kept.err, "nginx " + nginx + " is used by Zephrakon; give them another version first\n");
    EXPECT_TRUE(fs::exists(nginx_folder / ".zephrakon-runtime.json"));

    // Nothing uses this PHP, so it can go, unlike nginx above; a second removal is then refused
    // because there is nothing left to remove.
    Run removed = zeph("uninstall php " + php);
    EXPECT_EQ(removed.code, 0u) << removed.err;
    EXPECT_EQ(removed.out, "php " + php + " is removed.\n");
    EXPECT_FALSE(fs::exists(php_folder));

    Run absent = zeph("uninstall php " + php);
    EXPECT_EQ(absent.code, 1u);
    EXPECT_EQ(absent.err, "php " + php + " isn't installed\n");
}

TEST_F(RuntimeCommands, AnUpdateCheckFetchesTheNewerPackage)
{
    json status = call("updates.status");
    EXPECT_EQ(status["state"], "idle");
    EXPECT_EQ(status["current"], "0.1.0");
    // Cancelling while nothing runs is a normal answer with false, not an error; call() would fail
    // the test on a refusal.
    EXPECT_EQ(call("updates.cancel"), (json{{"cancelled", false}}));

    status = call("updates.check");
    EXPECT_TRUE(status.contains("state")) << status.dump();
    (void)test::wait_until(
        [&] {
            // The status at hand is judged before a new one is fetched, so a check that is already
            // finished needs no further request. When the time runs out, status still holds the
            // last answer, and the ASSERT below prints it.
            if (status.value("state", "") == "ready" || status.value("state", "") == "failed")
                return true;
            status = call("updates.status");
            return false;
        },
        std::chrono::seconds(30));
    ASSERT_EQ(status["state"], "ready") << status.dump();
    EXPECT_EQ(status["version"], "0.2.0");
    // The version in the file name is the feed's 0.2.0. The service must report this exact path,
    // and the package must really be there.
    const fs::path package = data_ / "updates" / "Zephrakon-0.2.0-x64.zpk";
    EXPECT_EQ(status["file"], package.string());
    EXPECT_TRUE(fs::exists(package));
}

}  // namespace
}  // namespace zephrakon::cli
