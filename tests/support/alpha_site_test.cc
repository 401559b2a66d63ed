/*
 * Gives each test a running service and ends it through the service's own channel. SetUp works in
 * order of need, with the runtime, ports, site and project ready before the service starts on
 * them; call() and zeph() then reach that one instance.
 */
#include "tests/support/alpha_site_test.h"

#include <chrono>

#include "tests/support/channel_calls.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::test {

void AlphaSiteTest::SetUp()
{
    if (make_nginx_runtime(data / "runtimes" / "nginx" / "debian").empty())
        FAIL() << test::missing_package("nginx");
    std::tie(http_port, https_port) = free_port_pair();
    ASSERT_NE(http_port, 0);
    home.write("sites/alpha/index.html", "<html><body>hello from alpha</body></html>\n");
    std::string error;
    ASSERT_TRUE(save_one_project(data, "alpha", home / "sites" / "alpha", error)) << error;
    environment = web_front_environment(home.path(), http_port, https_port);
    service.emplace(ServiceOptions{unique_instance_value("web"), data, {}, environment, {}});
    ASSERT_TRUE(service->wait_ready()) << service->error_output();
}

void AlphaSiteTest::TearDown()
{
    // GoogleTest calls TearDown even when SetUp stopped early, and then there is no service to
    // ask.
    if (!service)
        return;
    auto connection = connect_served(service->instance());
    (void)round_trip(connection, request_text(99, "quit"));
    // Quitting is part of the test: the service must end within 30 seconds and with code 0.
    EXPECT_EQ(service->wait_exit(std::chrono::seconds(30)), 0);
}

nlohmann::json AlphaSiteTest::call(const std::string& method)
{
    return call_result(service->instance(), method);
}

CommandResult AlphaSiteTest::zeph(const std::string& arguments)
{
    return zeph_for(service->instance(), data, environment, arguments);
}

}  // namespace zephrakon::test
