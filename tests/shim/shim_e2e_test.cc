/*
 * Starts the real shim under various tool names and checks which runtime it picks, which settings
 * that runtime gets, and what output and exit code come back. SetUp lays out a data folder of
 * runtimes and shims and a project that asks for them. run() turns a tool name into the path of
 * its shim and hands over to run_program(), which starts it with that data folder and PATH and
 * reads its log. The tests then steer the choice by changing the folder, the project file, the
 * installed runtimes or the environment.
 */
#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "core/runtimes/tool_resolution.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/missing_package.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::shim {
namespace {

namespace fs = std::filesystem;

struct ShimRun {
    // 999 stands for a run without an exit code, because the program didn't start or the wait gave
    // none. A normal Linux exit status lies between 0 and 255, so the two can't be confused.
    std::uint32_t code = 999;
    std::string output;
};

// A data folder with Debian's PHP, Node.js and Python as installed runtimes, the shims placed as
// hard links of the built shim, and a project folder asking for them.
class ShimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FAIL() returns from SetUp at once, and GoogleTest then doesn't run the test's body, so
        // no test meets a half-made data folder.
        if (test::debian_php_version().empty() || test::debian_npm_folder().empty())
            FAIL() << test::missing_package("php8.2-cli, nodejs and npm");
        test::make_debian_php_runtime(data_ / "runtimes");
        // The project asks for Node.js "20"; the Node.js test expects that to lead to the folder
        // of this version, 20.99.1.
        test::make_debian_node_runtime(data_ / "runtimes", "20.99.1");
        test::make_debian_python_runtime(data_ / "runtimes", "3.11.2");
        fs::create_directories(data_ / "shims");
        // Hard links are names for one and the same file, so the shim can tell the tools apart
        // only by the name it is started under. They also can't cross file systems: the build
        // folder and the temporary folder must be on the same one, or this throws.
        for (const std::string& tool : core::shim_tool_names())
            fs::create_hard_link(fs::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zephrakon-shim", data_ / "shims" / tool);
        project_.write("zephrakon.json", R"({"php": "8.2", "node": "20", "php_ini": {"memory_limit": "123M"}})");
        fs::create_directories(project_ / "src");
    }

    ShimRun run(const std::string& tool, std::vector<std::string> args, const fs::path& folder,
                std::vector<std::pair<std::string, std::string>> environment = {})
    {
        return run_program(data_ / "shims" / tool, std::move(args), folder, std::move(environment));
    }

    ShimRun run_program(const fs::path& program, std::vector<std::string> args, const fs::path& folder,
                        std::vector<std::pair<std::string, std::string>> environment = {})
    {
        core::ProcessRequest request;
        request.program = program;
        request.args = std::move(args);
        request.working_dir = folder;
        // The running number gives each run in a test a log of its own, so one run's output is
        // never read as another's.
        request.log_file = output_ / ("run-" + std::to_string(runs_++) + ".log");
        // The shims folder comes first on PATH, so a shim that looks there for the real tool meets
        // itself before the system's program.
        request.env_set = {{"ZEPHRAKON_DATA_DIR", data_.path().string()},
                           {"PATH", (data_ / "shims").string() + ":/usr/bin:/bin"}};
        // The caller's pairs come after the defaults. The failure test names ZEPHRAKON_DATA_DIR
        // again and relies on the later pair taking effect.
        request.env_set.insert(request.env_set.end(), environment.begin(), environment.end());
        std::string error;
        // A program that can't be started leaves a null child: the test is marked failed with the
        // reason, and the result keeps 999 and an empty output.
        auto child = test::kept(core::start_process(request), error).value_or(nullptr);
        EXPECT_NE(child, nullptr) << error;
        ShimRun result;
        if (child != nullptr) {
            result.code = child->wait(std::nullopt).value_or(999);
            result.output = test::read_text(request.log_file);
        }
        return result;
    }

    test::TempFolder data_;
    test::TempFolder project_;
    test::TempFolder outside_;
    test::TempFolder output_;
    int runs_ = 0;
};

TEST_F(ShimTest, PhpRunsTheProjectsPhpWithTheGeneratedIniAndPassesTheExitCodeOn)
{
    // The run starts in src, while zephrakon.json lies one folder up, so the shim has to look in
    // the parent folders too.
    ShimRun version = run("php", {"-v"}, project_ / "src");
    EXPECT_EQ(version.code, 0u);
    EXPECT_TRUE(version.output.starts_with("PHP " + test::debian_php_version())) << version.output;

    ShimRun info = run("php", {"-i"}, project_.path());
    // php -i prints the local value and then the master value. Both must be the 123M from the
    // project's php_ini.
    EXPECT_NE(info.output.find("memory_limit => 123M => 123M"), std::string::npos);
    EXPECT_NE(info.output.find("Loaded Configuration File => " + (data_ / "cli/php").string()), std::string::npos);
    EXPECT_NE(info.output.find("Scan this dir for additional .ini files => (none)"), std::string::npos);

    // The argument holds a space and both kinds of quotes, which a shell or a careless join would
    // change. It must come back byte for byte, and the script's 7 must become the shim's own exit
    // code.
    ShimRun exits = run("php", {"-r", "fwrite(STDOUT, $argv[1]); exit(7);", "it's \"quoted\""}, project_.path());
    EXPECT_EQ(exits.code, 7u);
    EXPECT_EQ(exits.output, "it's \"quoted\"");
}

TEST_F(ShimTest, OutsideAnyProjectTheNewestInstalledPhpRunsElseThePathsOwnButNeverAShim)
{
    // Prints the loaded ini file and the version in one line, so a single comparison shows both
    // which PHP ran and which settings it read.
    const char* script = "echo php_ini_loaded_file(), ' ', PHP_VERSION;";
    ShimRun installed = run("php", {"-r", script}, outside_.path());
    EXPECT_EQ(installed.output,
              (data_ / "cli/php").string() + "/" + test::debian_php_version() + ".ini " + test::debian_php_version());

    // No PHP installed: the Path's php, found past the shims folder that comes first on it.
    std::filesystem::remove_all(data_ / "runtimes/php");
    ShimRun from_path = run("php", {"-r", script}, outside_.path());
    EXPECT_EQ(from_path.code, 0u);
    // The system's PHP keeps its own ini file here; the generated one goes with the installed
    // runtimes.
    EXPECT_EQ(from_path.output, "/etc/php/8.2/cli/php.ini " + test::debian_php_version());
}

TEST_F(ShimTest, NodeNpmAndNpxRunTheProjectsNode)
{
    // process.argv0 is the name node was started by, so this shows that the shim passed the full
    // path of the runtime's program.
    ShimRun node = run("node", {"-e", "console.log(process.argv0); process.exit(4)"}, project_.path());
    EXPECT_EQ(node.code, 4u);
    EXPECT_EQ(node.output, (data_ / "runtimes/node/20.99.1/node").string() + "\n");
    ShimRun npm = run("npm", {"--version"}, project_.path());
    EXPECT_EQ(npm.code, 0u) << npm.output;
    ShimRun npx = run("npx", {"--version"}, project_.path());
    EXPECT_EQ(npx.code, 0u) << npx.output;
    // npx ships as part of npm and reports the same version, so differing output would mean the
    // two came from different places.
    EXPECT_EQ(npm.output, npx.output);
}

TEST_F(ShimTest, PythonAndPipUseTheProjectsVirtualEnvironment)
{
    // This has to run before the virtual environment is made: without a .venv, the project gets
    // the runtime's own Python.
    ShimRun runtime_python = run("python", {"-c", "import sys; print(sys.executable)"}, project_.path());
    EXPECT_EQ(runtime_python.output, (data_ / "runtimes/python/3.11.2/python").string() + "\n");

    core::ProcessRequest make_venv;
    make_venv.program = "/usr/bin/python3";
    // Leaving pip out makes the last check predictable, since Python then reports the missing
    // module and names its own path.
    make_venv.args = {"-m", "venv", "--without-pip", (project_ / ".venv").string()};
    std::string error;
    auto maker = test::kept(core::start_process(make_venv), error).value_or(nullptr);
    ASSERT_NE(maker, nullptr) << error;
    ASSERT_EQ(maker->wait(std::nullopt), 0u);

    // Again started in src, so .venv must be found from the project's root. Inside a virtual
    // environment sys.prefix is its folder, and VIRTUAL_ENV must be set as activating it would do.
    ShimRun python =
        run("python", {"-c", "import os, sys; print(sys.prefix); print(os.environ['VIRTUAL_ENV'])"}, project_ / "src");
    std::string venv = (project_ / ".venv").string();
    EXPECT_EQ(python.output, venv + "\n" + venv + "\n");
    ShimRun pip = run("pip", {"--version"}, project_.path());
    EXPECT_NE(pip.code, 127u);  // the venv's python ran "-m pip" (without pip installed it says so itself)
    EXPECT_NE(pip.output.find(".venv/bin/python: No module named pip"), std::string::npos) << pip.output;
}

// A tool's name may also be a symbolic link to the shim, or to one of its hard links: the name it
// was started by is the tool, not the file behind the link.
TEST_F(ShimTest, ASymbolicLinkRunsTheToolItIsNamedFor)
{
    // Two links lead straight to the built shim and one to a hard link of it. No composer is set
    // up, so that row expects the shim's own message, which begins with the tool's name.
    const struct {
        const char* name;
        fs::path target;
        std::vector<std::string> args;
        std::string starts_with;
    } rows[] = {
        {"php", fs::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zephrakon-shim", {"-v"}, "PHP " + test::debian_php_version()},
        {"node", data_ / "shims" / "node", {"-e", "process.stdout.write(process.version)"}, "v"},
        {"composer", fs::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zephrakon-shim", {"--version"}, "composer (Zephrakon): "},
    };
    fs::create_directories(outside_ / "links");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path link = outside_ / "links" / row.name;
        fs::create_symlink(row.target, link);
        ShimRun ran = run_program(link, row.args, project_.path());
        EXPECT_TRUE(ran.output.starts_with(row.starts_with)) << ran.output;
        // Had the shim followed the link to name its tool, the target's file name could turn up in
        // its messages.
        EXPECT_EQ(ran.output.find("zephrakon-shim"), std::string::npos) << ran.output;
    }
}

TEST_F(ShimTest, ItsOwnFailuresEndWith127AndAMessage)
{
    // This replaces the project file from SetUp, which asked for the installed 8.2.
    project_.write("zephrakon.json", R"({"php": "8.1"})");
    ShimRun missing = run("php", {"-v"}, project_.path());
    EXPECT_EQ(missing.code, 127u);
    EXPECT_EQ(missing.output,
              "php (Zephrakon): this project asks for PHP 8.1, which isn't installed; install it with: zeph install "
              "php 8.1\n");

    // The byte 0xFF never occurs in UTF-8. In the first row it sits in a value that is ignored
    // anyway; in the second it is in the data folder itself, where converting the path fails and
    // must still end in a message and 127.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> environment;
        std::string output;
    } rows[] = {
        // The folder then comes from HOME, where nothing is installed.
        {"a relative XDG_DATA_HOME that isn't UTF-8 is ignored",
         {{"ZEPHRAKON_DATA_DIR", ""}, {"XDG_DATA_HOME", "data\xff"}, {"HOME", outside_.path().string()}},
         "php (Zephrakon): this project asks for PHP 8.1, which isn't installed; install it with: zeph install php "
         "8.1\n"},
        {"an unforeseen failure names the tool",
         {{"ZEPHRAKON_DATA_DIR", "/data\xff"}},
         "php (Zephrakon): unexpected error: utf8_to_path: Invalid or incomplete multibyte or wide character\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ShimRun failed = run("php", {"-v"}, project_.path(), row.environment);
        EXPECT_EQ(failed.code, 127u);
        EXPECT_EQ(failed.output, row.output);
    }
}

}  // namespace
}  // namespace zephrakon::shim
