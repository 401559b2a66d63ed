// New projects from templates through the real zephrakond: a runtime list of the local feed
// carries templates with Debian's versions; the first job installs the missing nginx from the
// feed; the static, PHP, Node.js and Python templates make, register and serve their projects with
// local fixtures only (an npm file: dependency, a wheel the test builds); a cancelled step ends
// its program and the job quickly.
#include <algorithm>
#include <chrono>
#include <optional>
#include <signal.h>

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "tests/support/channel_calls.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/process_watch.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/served_service.h"
#include "tests/support/service_process.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// A stand-in for Flask that `python -m flask --app app --debug run --host H --port P` starts: it
// answers every request with its greeting.
constexpr const char* FlaskTemplateMain = R"(import http.server, sys
args = sys.argv[1:]
host = args[args.index("--host") + 1]
port = int(args[args.index("--port") + 1])
class Greeting(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"python says hi\n"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
http.server.HTTPServer((host, port), Greeting).serve_forever()
)";

// Builds the flask wheel into `folder` with Python's zipfile: no network, no build tools.
void build_flask_wheel(const fs::path& folder, const TempFolder& temp)
{
    const fs::path script = temp.write("build-wheel.py", R"(import sys, zipfile
folder, main = sys.argv[1], open(sys.argv[2]).read()
info = "flask-0.0.1.dist-info/"
files = {"flask/__init__.py": "class Flask:\n    def __init__(self, *args, **kwargs): pass\n",
         "flask/__main__.py": main,
         info + "METADATA": "Metadata-Version: 2.1\nName: flask\nVersion: 0.0.1\n",
         info + "WHEEL": "Wheel-Version: 1.0\nGenerator: test\nRoot-Is-Purelib: true\nTag: py3-none-any\n"}
with zipfile.ZipFile(folder + "/flask-0.0.1-py3-none-any.whl", "w") as wheel:
    for name, text in files.items():
        wheel.writestr(name, text)
    wheel.writestr(info + "RECORD", "".join(name + ",,\n" for name in files) + info + "RECORD,,\n")
)");
    const fs::path main = temp.write("flask-main.py", FlaskTemplateMain);
    fs::create_directories(folder);
    const CommandResult built =
        run_shell_command("/usr/bin/python3 " + shell_quote(script.string()) + " " + shell_quote(folder.string()) +
                          " " + shell_quote(main.string()) + " 2>&1");
    ASSERT_EQ(built.exit_code, 0) << built.output;
}

json file_entry(const std::string& path, const std::string& text)
{
    return {{"path", path}, {"text", text}};
}

json template_entry(const std::string& id, int order, const json& config)
{
    return {{"id", id},    {"order", order},       {"title", {{"en", id}}}, {"description", {{"en", id}}},
            {"mark", "T"}, {"mark_bg", "#FFFFFF"}, {"mark_fg", "#000000"},  {"config", config}};
}

// The test's catalogue, with the versions Debian has.
json catalogue(const fs::path& wheels)
{
    json static_site = template_entry("static-site", 10, json::object());
    static_site["files"] = {file_entry("index.html", "static says hi\n")};
    json php_app = template_entry("php-app", 20, {{"php", "8.2"}, {"root", "public"}});
    php_app["files"] = {file_entry("public/index.php", "<?php echo 'php says ', 6 * 7, \"\\n\";\n")};
    json node_app = template_entry("node-app", 30, {{"node", "20"}});
    node_app["files"] = {file_entry("package.json", R"({"name": "app", "version": "1.0.0", "private": true,
  "dependencies": {"greeting": "file:./greeting"}, "scripts": {"dev": "node server.js"}})"),
                         file_entry("greeting/package.json", R"({"name": "greeting", "version": "1.0.0"})"),
                         file_entry("greeting/index.js", "module.exports = () => 'node says hi';\n"),
                         file_entry("server.js",
                                    "const greeting = require('greeting');\nrequire('http').createServer((q, s) => "
                                    "s.end(greeting() + '\\n')).listen(process.env.PORT, process.env.HOST);\n")};
    node_app["steps"] = {{{"tool", "npm"}, {"args", {"install", "--no-audit", "--no-fund"}}}};
    json python_app = template_entry("python-app", 40, {{"python", "3.11"}});
    python_app["files"] = {file_entry("app.py", "from flask import Flask\napp = Flask(__name__)\n")};
    // The runtime's own pip installs into the new .venv: --ignore-installed, so that a flask the
    // runtime's Python already sees (Debian's python3-flask) doesn't keep it out of the .venv.
    python_app["steps"] = {{{"tool", "python"}, {"args", {"-m", "venv", "{dir}/.venv"}}},
                           {{"tool", "pip"},
                            {"args",
                             {"install", "--no-index", "--ignore-installed", "--find-links", core::path_to_utf8(wheels),
                              "--prefix", "{dir}/.venv", "flask"}}}};
    json slow = template_entry("slow", 50, {{"python", "3.11"}});
    slow["steps"] = {{{"tool", "python"},
                      {"args",
                       {"-c",
                        "import sys, time; sys.stdout.write('10%\\r20%\\r30%\\n'); sys.stdout.flush(); "
                        "time.sleep(600)"}}}};
    return {static_site, php_app, node_app, python_app, slow};
}

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef ZEPHRAKON_TEST_OVERRIDES
        GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON installs from the local feed";
#endif
        if (debian_php_version().empty() || debian_npm_folder().empty() || !fs::exists("/usr/bin/python3"))
            FAIL() << test::missing_package("php8.2-cgi, nodejs, npm or python3-venv");
        // The python runtime here is Debian's python3, whose "python -m pip" is python3-pip's.
        if (!fs::exists("/usr/lib/python3/dist-packages/pip"))
            FAIL() << test::missing_package("python3-pip");
        build_flask_wheel(home / "wheels", home);
        const fs::path templates = home.write("templates.json", catalogue(home / "wheels").dump(2));
        RuntimeFeed::Options options;
        options.runtimes = "nginx";
        options.templates = templates;
        std::string error;
        feed = RuntimeFeed::start(options, error);
        ASSERT_NE(feed, nullptr) << error;
        if (!feed->find("nginx"))
            FAIL() << test::missing_package("nginx");
        (void)make_debian_php_runtime(data / "runtimes");
        (void)make_debian_node_runtime(data / "runtimes", "20.99.1");
        (void)make_debian_python_runtime(data / "runtimes", "3.11.99");
        fs::create_directories(sites);

        std::tie(http_port, https_port) = free_port_pair();
        ASSERT_NE(http_port, 0);
        environment = web_front_environment(home.path(), http_port, https_port);
        // npm needs nothing from its registry for a file: dependency; it must not try.
        environment.emplace_back("npm_config_offline", "true");
        environment.emplace_back("npm_config_update_notifier", "false");
        Environment service_environment = environment;
        for (const auto& pair : feed->environment())
            service_environment.push_back(pair);
        service.emplace(ServiceOptions{unique_instance_value("tpl"), data, {}, service_environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
    }

    void TearDown() override
    {
        if (service)
            quit_service(*service, 60s);
        for (int pid : processes_working_in(sites))
            ::kill(pid, SIGKILL);
    }

    json call(const std::string& method, const json& params)
    {
        return call_reply(service->instance(), method, params);
    }

    // The job's last state once it isn't running, or its state when the limit passed.
    json finished(std::int64_t id, std::chrono::seconds limit)
    {
        json job;
        (void)wait_until(
            [&] {
                job = call("create.get", {{"id", id}})["result"];
                return job.is_object() && job["state"] != "running";
            },
            limit);
        return job;
    }

    std::int64_t create(const std::string& template_id, const std::string& name)
    {
        const json reply =
            call("projects.create", {{"template", template_id}, {"name", name}, {"parent", core::path_to_utf8(sites)}});
        EXPECT_TRUE(reply.contains("result")) << reply.dump();
        return reply.contains("result") ? reply["result"]["job"].get<std::int64_t>() : 0;
    }

    // The project's page over http: the authority isn't trusted in this test, so https isn't served.
    std::string curl(const std::string& name)
    {
        return http_page(name, http_port, 120);
    }

    TempFolder home;
    fs::path data = home / "data";
    fs::path sites = home / "sites";
    std::unique_ptr<RuntimeFeed> feed;
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    Environment environment;
    std::optional<ServiceProcess> service;
};

TEST_F(TemplatesTest, EachTemplateMakesRegistersAndServesItsProject)
{
    const json listed = call("templates.list", json::object());
    ASSERT_TRUE(listed.contains("result")) << listed.dump();
    std::vector<std::string> ids;
    for (const json& entry : listed["result"]["templates"])
        ids.push_back(entry["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"static-site", "php-app", "node-app", "python-app", "slow"}));
    EXPECT_FALSE(listed["result"]["templates"][0].contains("files"));

    const struct {
        const char* template_id;
        const char* name;
        const char* answer;
    } rows[] = {
        {"static-site", "plain", "static says hi\n"},
        {"php-app", "shop", "php says 42\n"},
        {"node-app", "chat", "node says hi\n"},
        {"python-app", "blog", "python says hi\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.template_id);
        const std::int64_t id = create(row.template_id, row.name);
        const json job = finished(id, 600s);
        ASSERT_EQ(job["state"], "done") << job.dump(2);
        EXPECT_EQ(job["project"], row.name);
        EXPECT_FALSE(fs::exists(data / "templates" / ("job-" + std::to_string(id))));
        if (std::string(row.name) == "plain") {
            // nginx wasn't installed: the first job installed it from the feed.
            EXPECT_EQ(job["log"][0], "Installing nginx…") << job.dump(2);
        }
        std::string page;
        EXPECT_TRUE(wait_until([&] { return (page = curl(row.name)) == row.answer; }, 180s)) << page;
    }
    const json python = finished(4, 1s);
    const std::vector<std::string> log = python["log"];
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "$ pip install --no-index --ignore-installed --find-links " +
                            core::path_to_utf8(home / "wheels") + " --prefix " + core::path_to_utf8(sites / "blog") +
                            "/.venv flask"),
              log.end())
        << python.dump(2);
    const json projects = call("projects.list", json::object())["result"]["projects"];
    EXPECT_EQ(projects.size(), 4u) << projects.dump();
}

TEST_F(TemplatesTest, ACancelledStepEndsItsProgramAndTheJob)
{
    // As the wizard does: the list is fetched first, and the job finds its template in it.
    ASSERT_TRUE(call("templates.list", json::object()).contains("result"));
    const std::int64_t id = create("slow", "waits");
    json job;
    ASSERT_TRUE(wait_until(
        [&] {
            job = call("create.get", {{"id", id}})["result"];
            const bool logged = job.contains("log") && !job["log"].empty() && job["log"].back() == "30%";
            return logged || job.value("state", "") != "running";
        },
        600s))
        << job.dump(2);
    ASSERT_EQ(job["state"], "running") << job.dump(2);
    // The progress redrawn on one line came through as its last state only.
    for (const json& line : job["log"])
        if (!line.get<std::string>().starts_with("$ ")) {
            EXPECT_EQ(line.get<std::string>().find("10%"), std::string::npos) << job.dump(2);
        }
    EXPECT_TRUE(call("create.cancel", {{"id", id}})["result"]["cancelled"]);
    job = finished(id, 10s);
    EXPECT_EQ(job["state"], "cancelled");
    EXPECT_EQ(job["error"], "cancelled. The folder " + core::path_to_utf8(sites / "waits") + " is left as it is.");
    EXPECT_TRUE(processes_working_in(sites).empty());
    EXPECT_FALSE(fs::exists(data / "templates" / ("job-" + std::to_string(id))));
    EXPECT_TRUE(call("projects.list", json::object())["result"]["projects"].empty());
    EXPECT_FALSE(call("create.cancel", {{"id", id}})["result"]["cancelled"]);
    EXPECT_EQ(call("create.get", {{"id", 77}})["error"]["message"], "there's no job 77");
}

}  // namespace
}  // namespace zephrakon::test
