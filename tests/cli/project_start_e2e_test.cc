// zeph start NAME and zeph stop NAME against the real zephrakond with Debian's nginx installed as
// a runtime: a static project becomes ready and answers, one that asks for a PHP that isn't
// installed needs it downloaded, and stopping takes the site off the web again.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "tests/support/channel_calls.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/served_service.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"
#include "tests/support/zeph_run.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ProjectStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::make_nginx_runtime(temp_ / "data/runtimes/nginx/debian").empty())
            FAIL() << test::missing_package("nginx");
        std::tie(http_port_, https_port_) = test::free_port_pair();
        ASSERT_NE(http_port_, 0);
        fs::create_directories(temp_ / "scratch");
        // nginx started by root serves as nobody, which must reach the sites.
        fs::permissions(temp_.path(), fs::perms::others_exec, fs::perm_options::add);
        environment_ = {
            {"HOME", (temp_ / "home").string()},
            {"XDG_DATA_HOME", (temp_ / "home/user-data").string()},
            {"ZEPHRAKON_WEB_PORTS", std::to_string(http_port_) + "," + std::to_string(https_port_)},
        };
        service_.emplace(
            test::ServiceOptions{test::unique_instance_value("start"), temp_ / "data", {}, environment_, {}});
        ASSERT_TRUE(service_->wait_ready()) << service_->error_output();
    }

    void TearDown() override
    {
        if (!service_)
            return;
        auto connection = test::connect_served(service_->instance());
        (void)test::round_trip(connection, test::request_text(99, "quit"));
        EXPECT_EQ(service_->wait_exit(30s), 0);
    }

    test::ZephRun zeph(const std::vector<std::string>& words)
    {
        std::string arguments;
        for (const auto& word : words)
            arguments += " " + core::shell_quote(word);
        auto environment = environment_;
        environment.emplace_back("ZEPHRAKON_INSTANCE", service_->instance().substr(std::string("zephrakond-").size()));
        environment.emplace_back("ZEPHRAKON_DATA_DIR", (temp_ / "data").string());
        return test::run_zeph(temp_ / "scratch", temp_ / "scratch", arguments, environment);
    }

    nlohmann::json project(const std::string& name)
    {
        const auto list = zeph({"projects", "--json"});
        EXPECT_EQ(list.code, 0u) << list.err;
        const nlohmann::json projects = nlohmann::json::parse(list.out)["projects"];
        for (const auto& entry : projects) {
            if (entry["name"] == name)
                return entry;
        }
        ADD_FAILURE() << "no project " << name << " in " << list.out;
        return nlohmann::json::object();
    }

    // The page the project's http address answers, or curl's complaint.
    std::string page(const std::string& name) { return test::http_page(name, http_port_, 5); }

    // Right after a reload nginx's old workers may still answer a connection for a moment with the
    // old settings, so the page is asked for again until `wanted` holds of it (or 10 s pass).
    std::string page_soon(const std::string& name, const std::function<bool(const std::string&)>& wanted)
    {
        std::string answer;
        (void)test::wait_until([&] { return wanted(answer = page(name)); }, std::chrono::seconds(10));
        return answer;
    }

    test::TempFolder temp_;
    std::uint16_t http_port_ = 0;
    std::uint16_t https_port_ = 0;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::optional<test::ServiceProcess> service_;
};

TEST_F(ProjectStartTest, StartAndStopSwitchAProjectOnTheWeb)
{
    temp_.write("sites/shop/index.html", "<p>the shop</p>\n");
    temp_.write("sites/wants/zephrakon.json", R"({"php": "8.4"})");
    ASSERT_EQ(zeph({"add", (temp_ / "sites/shop").string()}).code, 0u);
    ASSERT_EQ(zeph({"add", (temp_ / "sites/wants").string()}).code, 0u);
    EXPECT_EQ(project("shop")["state"], "off");

    const auto started = zeph({"start", "shop"});
    EXPECT_EQ(started.code, 0u) << started.out << started.err;
    const std::string address = "http://shop.localhost:" + std::to_string(http_port_);
    EXPECT_EQ(started.out.rfind("  shop                " + address + "\n", 0), 0u) << started.out;
    const auto on = project("shop");
    EXPECT_EQ(on["state"], "ready");
    EXPECT_EQ(on["on"], true);
    EXPECT_EQ(on["address"], address);
    EXPECT_EQ(page_soon("shop", [](const std::string& answer) { return answer == "<p>the shop</p>\n"; }),
              "<p>the shop</p>\n");

    const auto wants = zeph({"start", "wants"});
    EXPECT_EQ(wants.code, 1u);
    EXPECT_EQ(wants.out.rfind("  wants               needs php 8.4\n", 0), 0u) << wants.out;
    const auto needs = project("wants");
    EXPECT_EQ(needs["state"], "needs_download");
    EXPECT_EQ(needs["missing"], nlohmann::json::array({"php 8.4"}));

    const auto stopped = zeph({"stop", "shop"});
    EXPECT_EQ(stopped.code, 0u) << stopped.err;
    EXPECT_EQ(stopped.out, "shop is off.\n");
    EXPECT_EQ(project("shop")["state"], "off");
    EXPECT_EQ(page_soon("shop", [](const std::string& answer) { return answer.find("the shop") == std::string::npos; })
                  .find("the shop"),
              std::string::npos);
}

}  // namespace
}  // namespace zephrakon::cli
