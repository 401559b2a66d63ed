// The real zephrakond as the subreaper of its children's trees: an orphan that ends on its own
// doesn't stay a zombie, and what a killed service left in its children's groups is ended by the
// next start. nginx is Debian's, behind a wrapper that leaves processes behind.
#include <chrono>
#include <csignal>
#include <optional>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "tests/support/channel_calls.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/process_watch.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

using namespace std::chrono_literals;

// A check of a configuration (nginx -t) leaves a daemon in a session of its own that ends after a
// second: its parent is gone by then, so it comes back to the service. The start of the front
// (nginx -c nginx.conf) leaves a long sleeper in its group.
constexpr const char* Wrapper = R"(#!/bin/sh
case "$5 $#" in
"-t 8") (setsid sleep 1 & echo $! > "$ORPHANS/daemon.tmp" && mv "$ORPHANS/daemon.tmp" "$ORPHANS/daemon") ;;
"-c 6") (sleep 600 & echo $! > "$ORPHANS/sleeper.tmp" && mv "$ORPHANS/sleeper.tmp" "$ORPHANS/sleeper") ;;
esac
exec /usr/sbin/nginx "$@"
)";

class ProcessGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path nginx = data / "runtimes" / "nginx" / "debian";
        if (make_nginx_runtime(nginx).empty())
            FAIL() << test::missing_package("nginx");
        std::filesystem::remove(nginx / "nginx");
        std::string script = Wrapper;
        script.replace(script.find("#!/bin/sh\n") + 10, 0, "ORPHANS='" + orphans.path().string() + "'\n");
        std::filesystem::permissions(home.write("nginx-wrapper", script), std::filesystem::perms::owner_all);
        std::filesystem::copy_file(home / "nginx-wrapper", nginx / "nginx");
        auto [http_port, https_port] = free_port_pair();
        ASSERT_NE(http_port, 0);
        home.write("sites/alpha/index.html", "<html><body>alpha</body></html>\n");
        core::AppConfig config;
        config.projects.push_back(core::Project{"alpha", home / "sites" / "alpha", true, false, {}, {}});
        auto saved = core::save_config(core::config_path(data), config);
        ASSERT_TRUE(saved) << saved.error();
        environment = {
            {"HOME", home.path().string()},
            {"XDG_DATA_HOME", (home / "user-data").string()},
            {"ZEPHRAKON_WEB_PORTS", std::to_string(http_port) + "," + std::to_string(https_port)},
        };
    }

    void TearDown() override
    {
        if (service && !service->ended()) {
            auto connection = connect_served(service->instance());
            (void)round_trip(connection, request_text(99, "quit"));
            EXPECT_EQ(service->wait_exit(30s), 0);
        }
        for (const SeenProcess& process : made)
            process.kill_if_left();
    }

    void start_service()
    {
        service.emplace(ServiceOptions{unique_instance_value("groups"), data, {}, environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
    }

    SeenProcess orphan(const char* name)
    {
        std::optional<int> pid = wait_for_pid_file(orphans / name, 20s);
        EXPECT_TRUE(pid.has_value()) << name;
        made.push_back(SeenProcess::look(pid.value_or(0)));
        return made.back();
    }

    TempFolder home;
    TempFolder orphans;
    std::filesystem::path data = home / "data";
    std::vector<std::pair<std::string, std::string>> environment;
    std::optional<ServiceProcess> service;
    std::vector<SeenProcess> made;  // everything the wrapper left, ended at the end if still there
};

TEST_F(ProcessGroupsTest, OrphansAreReapedAndAKilledServicesGroupsEndAtTheNextStart)
{
    start_service();
    SeenProcess daemon = orphan("daemon");
    // It ends after a second; the service's upkeep collects it within a few more.
    EXPECT_TRUE(wait_until([&] { return !daemon.exists(); }, 30s));
    SeenProcess left = orphan("sleeper");
    ASSERT_TRUE(left.runs());

    ASSERT_EQ(::kill(service->pid(), SIGKILL), 0);
    (void)service->wait_exit(10s);
    ASSERT_TRUE(left.runs());  // nothing ended it with the service: it was killed

    start_service();
    EXPECT_TRUE(wait_until([&] { return !left.runs(); }, 10s));
}

}  // namespace
}  // namespace zephrakon::test
