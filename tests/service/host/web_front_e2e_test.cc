// The web front in the real zephrakond with Debian's nginx as an installed runtime: a switched-on
// static project answers over http and, after `zeph trust`, over https with a chain that openssl
// and headless Chromium accept; `zeph untrust` takes that away; web.status and web.settings.get
// tell the state, the ports and the sites.
#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/alpha_site_test.h"
#include "tests/support/headless_browsers.h"
#include "tests/support/missing_package.h"
#include "tests/support/served_service.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

using namespace std::chrono_literals;

class WebFrontTest : public AlphaSiteTest {
protected:
    std::string address(bool https) const
    {
        return (https ? "https" : "http") + std::string("://alpha.localhost:") +
            std::to_string(https ? https_port : http_port) + "/";
    }

    std::string curl(bool https)
    {
        const std::string host = "alpha.localhost:" + std::to_string(https ? https_port : http_port);
        return run_shell_command("curl -sS -L --max-time 5 --resolve " + host + ":127.0.0.1 --cacert " +
                                 shell_quote((data / "certs" / "ca.pem").string()) + " " + address(https) + " 2>&1")
            .output;
    }

    // Right after a reload nginx's old workers may still take a connection for a moment (and
    // answer it with the old settings, or close it), so a check of the new ones may take a few tries.
    std::string page_soon(bool https)
    {
        std::string page;
        (void)wait_until([&] { return (page = curl(https)).find("hello from alpha") != std::string::npos; }, 10s);
        return page;
    }

    std::string chromium(const std::string& url)
    {
        return chromium_page(home.path(), home / ("chromium-" + std::to_string(++chromium_runs)), url);
    }

    int chromium_runs = 0;
};

TEST_F(WebFrontTest, TrustedProjectsAnswerOverHttpsUntilUntrusted)
{
    nlohmann::json status = call("web.status");
    ASSERT_EQ(status["nginx"]["running"], true) << status.dump();
    EXPECT_EQ(status["nginx"]["tls"], false);
    EXPECT_EQ(status["nginx"]["http_port"], http_port);
    EXPECT_EQ(status["nginx"]["https_port"], https_port);
    EXPECT_EQ(status["sites"]["alpha"]["address"], address(false).substr(0, address(false).size() - 1));
    EXPECT_NE(curl(false).find("hello from alpha"), std::string::npos);

    const CommandResult trusted = zeph("trust");
    EXPECT_EQ(trusted.exit_code, 0) << trusted.output;
    EXPECT_NE(trusted.output.find("Done. Browsers accept https://<project>.localhost:" + std::to_string(https_port) +
                                  " now (restart a browser that was open).\n"),
              std::string::npos)
        << trusted.output;
    EXPECT_NE(zeph("trust").output.find(" is already trusted.\n"), std::string::npos);

    status = call("web.status");
    EXPECT_EQ(status["nginx"]["tls"], true) << status.dump();
    EXPECT_EQ(status["sites"]["alpha"]["address"], address(true).substr(0, address(true).size() - 1));
    EXPECT_NE(page_soon(true).find("hello from alpha"), std::string::npos);
    EXPECT_NE(page_soon(false).find("hello from alpha"), std::string::npos);  // redirected to https
    const CommandResult verified =
        run_shell_command("openssl s_client -connect 127.0.0.1:" + std::to_string(https_port) +
                          " -servername alpha.localhost -verify_return_error -CAfile " +
                          shell_quote((data / "certs" / "ca.pem").string()) + " </dev/null 2>&1");
    EXPECT_NE(verified.output.find("Verify return code: 0 (ok)"), std::string::npos) << verified.output;

    ASSERT_EQ(run_shell_command("command -v chromium").exit_code, 0) << test::missing_package("chromium");
    // A second try for a machine so busy that Chromium's first start runs out of time.
    bool loaded = chromium(address(true)).find("hello from alpha") != std::string::npos;
    loaded = loaded || chromium(address(true)).find("hello from alpha") != std::string::npos;
    EXPECT_TRUE(loaded);

    const nlohmann::json settings = call("web.settings.get");
    EXPECT_EQ(settings["ports"], "auto");
    EXPECT_EQ(settings["in_use"], nlohmann::json({{"http", http_port}, {"https", https_port}}));
    EXPECT_EQ(settings["ca"]["trusted"], "yes");

    const CommandResult untrusted = zeph("untrust");
    EXPECT_EQ(untrusted.exit_code, 0) << untrusted.output;
    EXPECT_EQ(untrusted.output,
              "Zephrakon's certificate authority and project certificates are removed.\n"
              "Run zeph trust to make a new one.\n");
    EXPECT_FALSE(std::filesystem::exists(data / "certs"));
    status = call("web.status");
    EXPECT_EQ(status["nginx"]["tls"], false);
    EXPECT_EQ(chromium(address(true)).find("hello from alpha"), std::string::npos);
    EXPECT_NE(page_soon(false).find("hello from alpha"), std::string::npos);
}

}  // namespace
}  // namespace zephrakon::test
