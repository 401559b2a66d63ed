// The server command of an app: an explicit command through the shell, the npm script with the
// flags its development server needs, the Python servers found from the project's files, and the
// failures that name what the project lacks.
#include "service/backends/app_commands.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using test::TempFolder;

// Puts one space between words and none at the ends, so an empty list gives an empty text. A word
// that holds a space can't be told from two words.
std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

TEST(AppCommandsTest, DevServerFlagsFollowTheScriptsTool)
{
    // Each row gives a script and the flags expected for port 9601, joined by spaces; an empty
    // text means that none are added. Vite needs --strictPort because it otherwise moves to
    // another port when its own is taken, and the app wouldn't be found on 9601. A script that
    // names its own port gets no flags at all, not even the host.
    const struct {
        const char* name;
        const char* script;
        const char* flags;
    } rows[] = {
        {"vite", "vite", "--port 9601 --strictPort --host 127.0.0.1"},
        {"vite with its own options", "vite --open", "--port 9601 --strictPort --host 127.0.0.1"},
        {"environment settings and cross-env are passed over", "cross-env NODE_ENV=development vite",
         "--port 9601 --strictPort --host 127.0.0.1"},
        {"the front of a chain is dropped", "npm run build && vite", "--port 9601 --strictPort --host 127.0.0.1"},
        {"a port of its own", "vite --port 3000", ""},
        {"a port of its own with =", "vite --port=3000", ""},
        {"a short port of its own", "vite -p 3000", ""},
        {"next through its path", "./node_modules/.bin/next dev", "--port 9601 --hostname 127.0.0.1"},
        {"astro", "astro dev", "--port 9601 --host 127.0.0.1"},
        {"two chains leave an ampersand, which is no tool", "a && b && vite", ""},
        {"a server that reads PORT itself", "react-scripts start", ""},
        {"nothing", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(joined(add_dev_server_flags(row.script, 9601)), row.flags);
    }
}

TEST(AppCommandsTest, ReplaceAllGoesOnAfterEachReplacement)
{
    EXPECT_EQ(replace_all("a {port} b {port}", "{port}", "9601"), "a 9601 b 9601");
    // Each x becomes two, so "xx" gives four. Searching the replacement again would find a new x
    // each time and never end.
    EXPECT_EQ(replace_all("xx", "x", "xx"), "xxxx");
    // An empty pattern is found at every position, so it has to leave the text as it is.
    EXPECT_EQ(replace_all("same", "", "y"), "same");
}

// Gives each test a new, empty project folder and a runtime folder with node and npm in it. The
// spec's kind is left at its default, under which these tests get npm commands. Tests add a
// package.json or change the spec before they call command(), which reads both at that moment.
class NodeCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Empty files are enough, because the tests build the command and never run it.
        runtime.write("node", "");
        runtime.write("node_modules/npm/bin/npm-cli.js", "");
        spec.name = "shop";
        spec.folder = project.path();
        spec.runtime_folder = runtime.path();
    }

    // Builds the command anew at each call, so one test can change the spec and ask again.
    base::Result<AppCommand> command() const { return app_start_command(spec, 9601); }

    TempFolder project;
    TempFolder runtime;
    AppSpec spec;
};

TEST_F(NodeCommandTest, AnExplicitCommandRunsThroughTheShellWithItsPort)
{
    // There is no package.json in this test, so the explicit command must be taken before one is
    // looked for.
    spec.command = "npm run serve -- --port {port}";
    const base::Result<AppCommand> result = command();
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->request.program, "/bin/sh");
    // The command stays one text with {port} filled in, so the splitting into words is left to the
    // shell.
    EXPECT_EQ(result->request.raw_args, "npm run serve -- --port 9601");
    EXPECT_EQ(result->label, "npm run serve -- --port 9601");
}

TEST_F(NodeCommandTest, TheDevScriptRunsThroughNpmWithItsFlags)
{
    // Both scripts are there, and "dev" is expected to win over "start".
    project.write("package.json", R"({"scripts": {"dev": "vite", "start": "node server.js"}})");
    const base::Result<AppCommand> result = command();
    ASSERT_TRUE(result) << result.error();
    // Node comes from the runtime folder and runs npm's script file as its first argument, so no
    // node or npm on the PATH is needed.
    EXPECT_EQ(result->request.program, runtime / "node");
    // The lone -- ends npm's own options, so what follows is handed to the script: here Vite gets
    // the port and the host.
    EXPECT_EQ(joined(result->request.args),
              (runtime / "node_modules/npm/bin/npm-cli.js").string() +
                  " run dev -- --port 9601 --strictPort --host 127.0.0.1");
    // The label is the command as a person would type it, without the runtime's paths.
    EXPECT_EQ(result->label, "npm run dev -- --port 9601 --strictPort --host 127.0.0.1");
    const auto& env = result->request.env_set;
    // Calling front() on an empty list is undefined, so the test has to stop here if there is
    // none.
    ASSERT_FALSE(env.empty());
    EXPECT_EQ(env.front(), (std::pair<std::string, std::string>{"PORT", "9601"}));
}

TEST_F(NodeCommandTest, ProjectsThatCantBeStartedSayWhy)
{
    // The last row's error is only the beginning of the message; the folder's path is added below,
    // since it is known only at run time. The row with neither a script nor a runtime fixes the
    // order of the checks: the missing script is the one reported.
    const struct {
        const char* name;
        const char* package_json;  // null: none
        bool runtime_complete;
        std::string error;
    } rows[] = {
        {"no package.json", nullptr, true,
         "there's no package.json in the project folder; add one, or a \"command\" in zephrakon.json"},
        {"not JSON", "{", true, "package.json isn't valid JSON"},
        {"a dev that isn't a text is passed over, and no start", R"({"scripts": {"dev": 1}})", true,
         "package.json has no \"dev\" or \"start\" script; add one, or a \"command\" in zephrakon.json"},
        {"the script is looked for before the runtime", R"({})", false,
         "package.json has no \"dev\" or \"start\" script; add one, or a \"command\" in zephrakon.json"},
        {"no node", R"({"scripts": {"start": "node ."}})", false, "node or npm is missing from "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one project folder, so the file of the row before has to go. Removing a
        // file that isn't there is no error, which the first row relies on.
        std::filesystem::remove(project / "package.json");
        if (row.package_json != nullptr)
            project.write("package.json", row.package_json);
        // The project folder stands in for an incomplete runtime, as it holds neither node nor
        // npm.
        spec.runtime_folder = row.runtime_complete ? runtime.path() : project.path();
        const base::Result<AppCommand> result = command();
        ASSERT_FALSE(result);
        const std::string expected =
            row.error == "node or npm is missing from " ? row.error + project.path().string() : row.error;
        EXPECT_EQ(result.error(), expected);
    }
}

TEST(PythonCommandTest, TheServerIsFoundFromTheProjectsFiles)
{
    // Each row lists the files to write and the label expected, where an empty label means that no
    // server is found. The files needn't be valid Python: "Flask( FastAPI(" is enough to be taken
    // for FastAPI, so the text is searched and not parsed.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        std::string label;
    } rows[] = {
        {"Django wins over the rest",
         {{"manage.py", ""}, {"app.py", "app = Flask(__name__)"}},
         "python manage.py runserver 127.0.0.1:9601"},
        {"FastAPI in main.py",
         {{"main.py", "app = FastAPI()"}},
         "uvicorn main:app --reload --host 127.0.0.1 --port 9601"},
        {"FastAPI in app/main.py",
         {{"app/main.py", "app = FastAPI()"}},
         "uvicorn app.main:app --reload --host 127.0.0.1 --port 9601"},
        {"FastAPI before Flask in one app.py",
         {{"app.py", "Flask( FastAPI("}},
         "uvicorn app:app --reload --host 127.0.0.1 --port 9601"},
        {"Flask in wsgi.py",
         {{"wsgi.py", "app = Flask(__name__)"}},
         "flask --app wsgi --debug run --host 127.0.0.1 --port 9601"},
        {"case matters", {{"app.py", "app = flask(__name__)"}}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so a manage.py from the first can't decide the later ones.
        TempFolder project;
        for (const auto& [file, text] : row.files)
            project.write(file, text);
        AppSpec spec;
        spec.kind = AppKind::python;
        spec.folder = project.path();
        const base::Result<AppCommand> result = app_start_command(spec, 9601);
        // Every row without a label expects the same message, which names all the places that were
        // searched.
        if (row.label.empty()) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(),
                      "Zephrakon can't tell how to start this Python project (no manage.py, no FastAPI app in main.py, "
                      "app/main.py or app.py, no Flask app in app.py or wsgi.py); add a \"command\" to zephrakon.json");
            continue;
        }
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(result->label, row.label);
        // No .venv was written, so the path is put together without a look at whether the file
        // exists. The program is Python also where the label begins with uvicorn or flask.
        EXPECT_EQ(result->request.program, project / ".venv" / "bin" / "python");
    }
}

// The Apache backend: httpd.conf for the port, httpd in the foreground with the environment every
// app gets, started even when a folder of its own can't be made (Apache says so in its log).
TEST(ApacheCommandTest, HttpdRunsTheConfigurationWrittenForThePort)
{
    TempFolder runtime;
    TempFolder web;
    runtime.write("Apache24/bin/httpd", "");
    // This file takes the place of a folder named `empty`, so making that folder fails, and the
    // command must come back all the same.
    web.write("apache/empty", "a file where a folder belongs");
    AppSpec spec;
    spec.kind = AppKind::apache;
    spec.name = "_apache";
    spec.folder = web / "apache";
    spec.runtime_folder = runtime.path();
    // {port} is filled in here as it is in an explicit command, and the result is read back from
    // httpd.conf below.
    spec.config_text = "Listen 127.0.0.1:{port}\n";
    const base::Result<AppCommand> result = app_start_command(spec, 9601);
    ASSERT_TRUE(result) << result.error();
    const std::filesystem::path conf = web / "apache" / "httpd.conf";
    EXPECT_EQ(result->request.program, runtime / "Apache24" / "bin" / "httpd");
    // -d gives Apache's own folder and -f the configuration. With FOREGROUND httpd doesn't detach,
    // so the process that was started stays the server.
    EXPECT_EQ(joined(result->request.args),
              "-d " + (runtime / "Apache24").string() + " -f " + conf.string() + " -DFOREGROUND");
    EXPECT_EQ(result->label, "httpd -f " + conf.string());
    EXPECT_EQ(test::read_text(conf), "Listen 127.0.0.1:9601\n");
    // The port is part of the folder's name, so servers on different ports don't share one.
    EXPECT_TRUE(std::filesystem::is_directory(web / "apache" / "run-9601"));
    const auto& env = result->request.env_set;
    ASSERT_FALSE(env.empty());
    EXPECT_EQ(env.front(), (std::pair<std::string, std::string>{"PORT", "9601"}));
    // Reading from /dev/null ends at once, so the server can't wait for input.
    EXPECT_EQ(result->request.stdin_file, "/dev/null");

    // The same spec worked a moment ago, so the failure shows that httpd is looked for at each
    // call. The httpd.conf left from the first call doesn't help.
    std::filesystem::remove_all(runtime / "Apache24");
    const base::Result<AppCommand> missing = app_start_command(spec, 9601);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "httpd is missing from " + runtime.path().string());
}

}  // namespace
}  // namespace zephrakon::service
