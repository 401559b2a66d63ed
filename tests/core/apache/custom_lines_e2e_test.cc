// The user's own Apache lines in Debian's real Apache: lines that would proxy to another address
// (127.0.0.2 stands in for another host) or run a program through a server-side include do so when
// used unchecked, and after the check Apache neither proxies there nor runs it, while a proxy to
// this computer still answers.
#include <chrono>
#include <map>

#include <gtest/gtest.h>

#include "core/apache/apache_conf.h"
#include "core/apache/apache_modules.h"
#include "core/apache/custom_conf_check.h"
#include "core/processes/child_process.h"
#include "tests/support/debian_apache.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A backend that notes each connection's first line in its log, then answers "backend <host>".
constexpr const char* Backend = R"(import socket, sys
host, port, log = sys.argv[1], int(sys.argv[2]), sys.argv[3]
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind((host, port))
server.listen(16)
open(log, 'a').write('ready\n')
while True:
    connection, _ = server.accept()
    first = connection.recv(65536).split(b'\n')[0].decode('latin-1').strip()
    open(log, 'a').write('got ' + first + '\n')
    connection.sendall(b'HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nbackend ' + host.encode() + b'\n')
    connection.close()
)";

// A page whose include runs a program when server-side includes may exec.
constexpr const char* Page = "ssi <!--#exec cmd=\"echo ran-$((6*7))\" -->";

class CustomLinesInApache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(test::debian_apache_version().empty()) << test::missing_package("apache2-bin");
        ASSERT_TRUE(fs::exists("/usr/bin/python3")) << test::missing_package("python3-venv");
        root = apache_root(test::make_debian_apache_runtime(data / "runtimes"));
        for (const char* folder : {"logs", "apache/empty", "site/ssi"})
            fs::create_directories(web / folder);
        (void)data.write("web/site/ssi/page.shtml", Page);
        const std::vector<std::uint16_t> ports = test::free_ports(3);
        ASSERT_TRUE(ports[0] != 0 && ports[1] != 0 && ports[2] != 0);
        apache_port = ports[0];
        here_port = ports[1];
        away_port = ports[2];
        here = start_backend("127.0.0.1", here_port, "here.log");
        away = start_backend("127.0.0.2", away_port, "away.log");
    }

    std::unique_ptr<ChildProcess> start_backend(const std::string& host, std::uint16_t port, const char* log)
    {
        ProcessRequest request;
        request.program = "/usr/bin/python3";
        request.args = {"-c", Backend, host, std::to_string(port), (data / log).string()};
        request.log_file = data / (std::string(log) + ".out");
        std::string error;
        std::unique_ptr<ChildProcess> child = test::kept(start_process(request), error).value_or(nullptr);
        EXPECT_TRUE(child) << error;
        EXPECT_TRUE(test::wait_until([&] { return fs::exists(data / log); }, 20s)) << test::read_text(request.log_file);
        return child;
    }

    // The lines, inside the project's folder as a user would write them.
    std::string lines() const
    {
        const std::string away_address = "127.0.0.2:" + std::to_string(away_port);
        std::string text = "<Directory \"" + (web / "site" / "ssi").string() + "\">\n";
        text += "Options FollowSymLinks \\\\\n\nIncludes\n";
        text += "AddOutputFilter INCLUDES .shtml\n";
        text += "</Directory>\n";
        text += "<Directory \"" + (web / "site").string() + "\">\n";
        text += "RewriteEngine On\n";
        text += "RewriteRule ^quoted$ http://" + away_address + "/quoted \"[P]\"\n";
        text += "RewriteRule ^handler - [H=proxy:http://" + away_address + "/]\n";
        text += "RewriteRule ^query$ %{QUERY_STRING} [P]\n";
        text += "RewriteRule ^slashless(.*)$ http:/$1 [P]\n";
        text += "RewriteRule ^port/([^/]*)/(.*)$ http://127.0.0.1:$1/$2 [P]\n";
        text += "RewriteRule ^fcgi$ fcgi://" + away_address + "/ [P]\n";
        text += "RewriteRule ^here/(.*)$ http://127.0.0.1:" + std::to_string(here_port) + "/here/$1 [P]\n";
        return text + "</Directory>\n";
    }

    // Apache with the lines as given; ended with the returned handle.
    std::unique_ptr<ChildProcess> start_apache(const std::string& custom_lines)
    {
        ApacheSpec spec;
        spec.server_root = root;
        spec.modules_folder = root / "modules";
        spec.web_folder = web;
        const std::vector<std::string> available = list_apache_modules(spec.modules_folder);
        spec.modules =
            plan_apache_modules({{"proxy_http", true}, {"include", true}, {"cgid", true}},
                                [&](const std::string& name) {
                                    return std::find(available.begin(), available.end(), name) != available.end();
                                })
                .modules;
        spec.vhosts.push_back({"alpha", web / "site", {}, false});
        spec.custom_lines = custom_lines;
        spec.custom_source = "custom.conf";
        std::string error;
        std::optional<std::string> text = test::kept(write_apache_conf(spec), error);
        EXPECT_TRUE(text) << error;
        const std::string port = std::to_string(apache_port);
        for (std::size_t at = text->find("{port}"); at != std::string::npos; at = text->find("{port}", at))
            text->replace(at, 6, port);
        fs::create_directories(web / "apache" / ("run-" + port));
        const fs::path conf = data.write("web/apache/httpd.conf", *text);
        ProcessRequest request;
        request.program = root / "bin" / "httpd";
        request.args = {"-d", root.string(), "-f", conf.string(), "-DFOREGROUND"};
        request.log_file = data / "apache.out";
        std::unique_ptr<ChildProcess> apache = test::kept(start_process(request), error).value_or(nullptr);
        EXPECT_TRUE(apache) << error;
        EXPECT_TRUE(test::wait_until([&] { return get("/ssi/page.shtml").find("ssi ") == 0; }, 20s))
            << test::read_text(request.log_file) << test::read_text(web / "logs" / "apache-error.log");
        return apache;
    }

    std::string get(const std::string& path) const
    {
        return test::run_shell_command("curl -sS --max-time 20 --path-as-is -H 'Host: alpha.localhost' " +
                                       test::shell_quote("http://127.0.0.1:" + std::to_string(apache_port) + path) +
                                       " 2>&1")
            .output;
    }

    // The request paths that proxied away when used unchecked.
    std::map<std::string, std::string> away_requests() const
    {
        const std::string away = std::to_string(away_port);
        return {{"quoted flag", "/quoted"},
                {"proxy handler", "/handler"},
                {"target from the query", "/query?http://127.0.0.2:" + away + "/query"},
                {"target without slashes", "/slashless/127.0.0.2:" + away + "/slashless"},
                {"port from the request", "/port/1@127.0.0.2:" + away + "/port"},
                {"fcgi elsewhere", "/fcgi"}};
    }

    test::TempFolder data;
    fs::path web = data / "web";
    fs::path root;
    std::uint16_t apache_port = 0;
    std::uint16_t here_port = 0;
    std::uint16_t away_port = 0;
    std::unique_ptr<ChildProcess> here;
    std::unique_ptr<ChildProcess> away;
};

TEST_F(CustomLinesInApache, UncheckedTheyProxyAwayAndRunAProgram)
{
    const std::unique_ptr<ChildProcess> apache = start_apache(lines());
    ASSERT_TRUE(apache);
    EXPECT_EQ(get("/ssi/page.shtml"), "ssi ran-42\n");
    std::size_t reached = 0;
    for (const auto& [name, path] : away_requests()) {
        SCOPED_TRACE(name);
        (void)get(path);
        EXPECT_TRUE(test::wait_until(
            [&] {
                const std::string log = test::read_text(data / "away.log");
                std::size_t count = 0;
                for (std::size_t at = log.find("got "); at != std::string::npos; at = log.find("got ", at + 1))
                    ++count;
                return count > reached;
            },
            20s));
        ++reached;
    }
}

TEST_F(CustomLinesInApache, CheckedTheyStayOnThisComputer)
{
    const CustomConfCheck check = check_custom_conf(lines(), web / "logs");
    EXPECT_EQ(check.problems.size(), 7u) << check.text;
    const std::unique_ptr<ChildProcess> apache = start_apache(check.text);
    ASSERT_TRUE(apache);
    EXPECT_EQ(get("/ssi/page.shtml"), Page);
    for (const auto& [name, path] : away_requests()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(get(path).find("backend"), std::string::npos);
    }
    EXPECT_EQ(get("/here/x"), "backend 127.0.0.1\n");
    EXPECT_EQ(test::read_text(data / "here.log"), "ready\ngot GET /here/x HTTP/1.1\n");
    // Each request above had its answer before the next was sent, so any that went away is in the log.
    EXPECT_EQ(test::read_text(data / "away.log"), "ready\n");
}

}  // namespace
}  // namespace zephrakon::core
