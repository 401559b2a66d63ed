// Python projects through the real zephrakond: Debian's nginx and python3 as installed runtimes and
// three projects whose servers are found from their files (Flask in app.py, FastAPI in main.py
// through uvicorn, Django's manage.py). The first request makes each project's .venv and installs
// its requirements with pip, offline from wheels the test builds of small stand-in packages; the
// server answers; after an idle stop the next request starts it with no set-up step again. A fourth
// project runs Debian's own Flask, the oldest Flask CLI a project may bring, through its command line.
#include <chrono>
#include <signal.h>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "tests/support/channel_calls.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/process_watch.h"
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

// What every stand-in server does: answer each GET with the text its app's route gives.
const char* const ServeLoop = R"(import http.server
def serve(app, host, port):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            body = app.routes[self.path]().encode()
            self.send_response(200)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)
    http.server.HTTPServer((host, port), Handler).serve_forever()
)";

// An app object as Flask and FastAPI make one: routes by path.
const char* const AppClass = R"(class App:
    def __init__(self, *args, **kwargs):
        self.routes = {}
    def route(self, path):
        def add(handler):
            self.routes[path] = handler
            return handler
        return add
    get = route
)";

// Stands in for Flask's command line. Each value is looked up as the word after its option, so
// `--debug` and `run` are passed over without being parsed. For `--app app` it imports the module
// app and serves the object called app in it; '.' on sys.path lets the import find the project's
// own app.py.
const char* const FlaskMain = R"(import importlib, sys
from flask._serve import serve
args = sys.argv[1:]
sys.path.insert(0, '.')
app = importlib.import_module(args[args.index('--app') + 1]).app
serve(app, args[args.index('--host') + 1], int(args[args.index('--port') + 1]))
)";

// Takes its target from the first argument: `main:app` is split into the module main and the
// object app. Only --host and --port are read after that, so `--reload` is accepted but does
// nothing here.
const char* const UvicornMain = R"(import importlib, sys
from uvicorn._serve import serve
args = sys.argv[1:]
module, name = args[0].split(':')
sys.path.insert(0, '.')
app = getattr(importlib.import_module(module), name)
serve(app, args[args.index('--host') + 1], int(args[args.index('--port') + 1]))
)";

const char* const ManagePy = R"(import http.server, sys
host, port = sys.argv[2].split(':')
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b'hello from django'
        self.send_response(200)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
http.server.HTTPServer((host, int(port)), Handler).serve_forever()
)";

// Writes py3-none-any wheels of the packages under `sources` (one folder per distribution, holding
// its import package) into `wheels`.
const char* const WheelBuilder = R"(import base64, hashlib, os, sys, zipfile
sources, wheels = sys.argv[1], sys.argv[2]
for name in sorted(os.listdir(sources)):
    root = os.path.join(sources, name)
    info = name + '-1.0.dist-info'
    files = {}
    for folder, _, names in os.walk(root):
        for file in names:
            path = os.path.join(folder, file)
            files[os.path.relpath(path, root)] = open(path, 'rb').read()
    files[info + '/METADATA'] = ('Metadata-Version: 2.1\nName: %s\nVersion: 1.0\n' % name).encode()
    files[info + '/WHEEL'] = b'Wheel-Version: 1.0\nGenerator: test\nRoot-Is-Purelib: true\nTag: py3-none-any\n'
    record = ''
    for path, data in files.items():
        digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b'=').decode()
        record += '%s,sha256=%s,%d\n' % (path, digest, len(data))
    files[info + '/RECORD'] = (record + info + '/RECORD,,\n').encode()
    with zipfile.ZipFile(os.path.join(wheels, name + '-1.0-py3-none-any.whl'), 'w') as wheel:
        for path, data in files.items():
            wheel.writestr(path, data)
)";

// Becomes the one line of the debian_site wheel's .pth file, and is where the last test looks for
// Debian's Flask.
const char* const DebianPackages = "/usr/lib/python3/dist-packages";

// The search goes on one character after each match, so overlapping matches count as well: "aa" is
// found twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Each test gets its own folders, ports and service process, with all four projects registered.
// The tests only ask for pages, read web.status and count lines in the app logs, so what they
// check is what the running service did.
class PythonAppsTest : public ::testing::Test {
protected:
    // Everything the service reads is prepared first and the process is started last. A missing
    // Debian package ends the set-up at once with a message naming it.
    void SetUp() override
    {
        // Importing ensurepip makes the command fail when python3 is there but python3-venv isn't.
        // Dropping stderr leaves only the version in the output.
        const CommandResult version = run_shell_command("/usr/bin/python3 -c 'import platform, ensurepip; "
                                                        "print(platform.python_version())' 2>/dev/null");
        if (version.exit_code != 0)
            FAIL() << test::missing_package("python3-venv");
        if (make_nginx_runtime(data / "runtimes" / "nginx" / "debian").empty())
            FAIL() << test::missing_package("nginx");
        // The version without the newline that print adds. The runtime is made under this string
        // and the projects ask for the same one in their settings, so the two match.
        python_version = version.output.substr(0, version.output.find('\n'));
        (void)make_debian_python_runtime(data / "runtimes", python_version);
        build_wheels();
        write_projects();
        std::tie(http_port, https_port) = free_port_pair();
        ASSERT_NE(http_port, 0);
        environment = web_front_environment(home.path(), http_port, https_port);
        // Short enough for an app to fall asleep well within the 30 seconds the test waits for
        // that state.
        environment.emplace_back("ZEPHRAKON_IDLE_SECONDS", "5");
        // pip takes the wheels from the test's folder and nothing from the network.
        environment.emplace_back("PIP_NO_INDEX", "1");
        environment.emplace_back("PIP_FIND_LINKS", (folder / "wheels").string());
        // By now the runtimes, wheels, projects and saved configuration are all on disk, so the
        // new process can't find them half written.
        service.emplace(ServiceOptions{unique_instance_value("python"), data, {}, environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
        // The tests ask for pages by project name, so they can't begin until web.status gives all
        // four sites an address. The last status is printed if one never gets it.
        ASSERT_TRUE(wait_until(
            [&] {
                const nlohmann::json sites = call("web.status")["sites"];
                return sites["blog"].contains("address") && sites["api"].contains("address") &&
                    sites["shop"].contains("address") && sites["lab"].contains("address");
            },
            30s))
            << call("web.status").dump();
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so there may be no service yet. One that
        // has ended already can't answer a quit.
        if (service && !service->ended()) {
            auto connection = connect_served(service->instance());
            (void)round_trip(connection, request_text(99, "quit"));
            // The reply to quit is ignored; a clean exit within the time limit is what counts.
            EXPECT_EQ(service->wait_exit(30s), 0);
        }
        // Kills whatever still works in a project folder, such as an app server left behind after
        // a failure, so that it doesn't outlive the test or use folders about to be removed.
        for (int pid : processes_working_in(home / "sites"))
            ::kill(pid, SIGKILL);
    }

    // Lays out one folder per distribution, as the builder script expects, and runs the script
    // over them. The fastapi package holds only the app class, because uvicorn does the serving,
    // while flask brings both its app class and its server.
    void build_wheels()
    {
        folder.write("sources/flask/flask/__init__.py", std::string(AppClass) + "Flask = App\n");
        folder.write("sources/flask/flask/_serve.py", ServeLoop);
        folder.write("sources/flask/flask/__main__.py", FlaskMain);
        folder.write("sources/fastapi/fastapi/__init__.py", std::string(AppClass) + "FastAPI = App\n");
        folder.write("sources/uvicorn/uvicorn/__init__.py", "");
        folder.write("sources/uvicorn/uvicorn/_serve.py", ServeLoop);
        folder.write("sources/uvicorn/uvicorn/__main__.py", UvicornMain);
        // Puts Debian's packages (its Flask among them) on the venv's path.
        folder.write("sources/debian_site/debian_site.pth", std::string(DebianPackages) + "\n");
        folder.write("build_wheels.py", WheelBuilder);
        fs::create_directories(folder / "wheels");
        // The paths are quoted for the shell, and stderr is joined to the output so that a Python
        // error shows up in the failed assertion.
        const CommandResult built = run_shell_command(
            "/usr/bin/python3 " + shell_quote((folder / "build_wheels.py").string()) + " " +
            shell_quote((folder / "sources").string()) + " " + shell_quote((folder / "wheels").string()) + " 2>&1");
        ASSERT_EQ(built.exit_code, 0) << built.output;
    }

    // Must run after python_version is set and before the service starts. Each project has just
    // the files its server is to be recognised by, plus the Python version it wants.
    void write_projects()
    {
        const std::string settings = R"({"python": ")" + python_version + R"("})";
        home.write("sites/shop/zephrakon.json", settings);
        home.write("sites/shop/requirements.txt", "flask\n");
        home.write("sites/shop/app.py",
                   "from flask import Flask\napp = Flask(__name__)\n\n@app.route('/')\n"
                   "def index():\n    return 'hello from flask'\n");
        home.write("sites/api/zephrakon.json", settings);
        home.write("sites/api/requirements.txt", "fastapi\nuvicorn\n");
        home.write("sites/api/main.py",
                   "from fastapi import FastAPI\napp = FastAPI()\n\n@app.get('/')\n"
                   "def index():\n    return 'hello from fastapi'\n");
        home.write("sites/lab/zephrakon.json", settings);
        home.write("sites/lab/requirements.txt", "debian_site\n");
        home.write("sites/lab/app.py",
                   "from flask import Flask\napp = Flask(__name__)\n\n@app.route('/')\n"
                   "def index():\n    return 'hello from debian flask'\n");
        // Has no requirements.txt, which is why the table below expects no pip install for it.
        home.write("sites/blog/zephrakon.json", settings);
        home.write("sites/blog/manage.py", ManagePy);
        core::AppConfig config;
        for (const char* name : {"shop", "api", "blog", "lab"})
            config.projects.push_back(core::Project{name, home / "sites" / name, true, false, {}, {}});
        auto saved = core::save_config(core::config_path(data), config);
        ASSERT_TRUE(saved) << saved.error();
    }

    nlohmann::json call(const std::string& method) { return call_result(service->instance(), method); }
    // A name with no entry gives null and no error, because operator[] on a non-const json adds
    // the missing key. A poll can therefore compare the state before the app is listed.
    nlohmann::json app(const std::string& name) { return call("web.status")["apps"][name]; }

    std::string get(const std::string& name) { return http_page(name, http_port, 120); }

    // Reads the whole log each time, so counts taken from it cover all starts since the test
    // began.
    std::string log(const std::string& name) const { return read_text(data / "web" / "apps" / (name + ".log")); }

    TempFolder folder;
    TempFolder home;
    // Built from `folder`, so it has to be declared after it.
    fs::path data = folder / "data";
    std::string python_version;
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    Environment environment;
    // Empty until SetUp has everything ready. Being the last member it is destroyed first, while
    // the folders it works in still exist.
    std::optional<ServiceProcess> service;
};

// Goes over the projects twice in one service: the first pass sets each up and starts it, the
// second waits for the idle stop and wakes it again.
TEST_F(PythonAppsTest, EachServerIsFoundSetUpOnceAndStartedAgainAfterItsIdleStop)
{
    // command_start stops just before the port, which differs from run to run. pip_installs is 0
    // for blog and 1 for the two projects with requirements.
    const struct {
        const char* name;
        const char* page;
        std::string command_start;
        std::size_t pip_installs;
    } rows[] = {
        {"shop", "hello from flask", "flask --app app --debug run --host 127.0.0.1 --port ", 1},
        {"api", "hello from fastapi", "uvicorn main:app --reload --host 127.0.0.1 --port ", 1},
        {"blog", "hello from django", "python manage.py runserver 127.0.0.1:", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(get(row.name), row.page) << log(row.name);
        // Taken straight after the page, before the five idle seconds can pass and turn the state
        // to sleeping.
        const nlohmann::json running = app(row.name);
        EXPECT_EQ(running["state"], "running") << running.dump();
        // rfind with position 0 can only match at the very start, so this tests that the command
        // begins with the expected words.
        EXPECT_EQ(running.value("command", "").rfind(row.command_start, 0), 0u) << running.dump();
        EXPECT_EQ(count_of(log(row.name), "--- Zephrakon: python -m venv .venv\n"), 1u) << log(row.name);
        EXPECT_EQ(count_of(log(row.name), "--- Zephrakon: pip install -r requirements.txt\n"), row.pip_installs);
        EXPECT_TRUE(fs::is_regular_file(home / "sites" / row.name / ".venv" / "bin" / "python"));
        // The marker file goes with the pip step: it must be there for shop and api and must not
        // be there for blog.
        EXPECT_EQ(fs::exists(home / "sites" / row.name / ".venv" / ".zephrakon-installed"), row.pip_installs == 1);
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Asks web.status again and again, so this also relies on such calls not keeping the app
        // awake.
        ASSERT_TRUE(wait_until([&] { return app(row.name)["state"] == "sleeping"; }, 30s)) << app(row.name).dump();
        EXPECT_EQ(get(row.name), row.page) << log(row.name);
        // The log still holds the first start, so a total of one after the second start means the
        // .venv wasn't made again. For shop the full tally is one venv, one pip install and two
        // server commands.
        EXPECT_EQ(count_of(log(row.name), "--- Zephrakon: python -m venv"), 1u) << log(row.name);
        EXPECT_EQ(count_of(log(row.name), "--- Zephrakon: pip install"), row.pip_installs) << log(row.name);
        // Two command lines show that the page came from a newly started server and not from one
        // that had kept running.
        EXPECT_EQ(count_of(log(row.name), "--- Zephrakon: " + row.command_start), 2u) << log(row.name);
    }
}

TEST_F(PythonAppsTest, DebiansFlaskServesTheApp)
{
    ASSERT_TRUE(fs::is_regular_file(fs::path(DebianPackages) / "flask" / "__init__.py"))
        << "Debian's python3-flask isn't installed; scripts/setup installs it";
    EXPECT_EQ(get("lab"), "hello from debian flask") << log("lab");
    EXPECT_EQ(app("lab").value("command", "").rfind("flask --app app --debug run --host 127.0.0.1 --port ", 0), 0u)
        << app("lab").dump();
}

}  // namespace
}  // namespace zephrakon::test
