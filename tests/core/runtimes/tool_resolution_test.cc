/*
 * Checks how a tool name and a starting folder become a launch plan of program, leading arguments,
 * environment and version. The version choice is tested alone on runtimes that exist in memory,
 * while the fixture tests lay out real folders for data, project, an outside place and programs.
 * They go through resolve(), which yields either a plan or nullopt with the refusal text in
 * error_. PATH points into a temporary folder, so tools of the machine running the tests stay out
 * of the results. Statements within a test build on the files written before them, so their order
 * matters.
 */
#include "core/runtimes/tool_resolution.h"

#include <gtest/gtest.h>

#include "tests/support/debian_runtimes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// The folder is put together from name and version, so runtime("php", "8.2.30") points at
// /runtimes/php/8.2.30. It isn't created, as choosing works on the list alone.
InstalledRuntime runtime(const char* name, const char* version, const char* variant = "")
{
    InstalledRuntime installed;
    installed.name = name;
    installed.version = version;
    installed.variant = variant;
    installed.folder = std::string("/runtimes/") + name + "/" + version;
    return installed;
}

TEST(ChooseRuntime, PrefersPlainBuildsThenTheHighestMatchingVersion)
{
    struct Row {
        const char* name;
        std::vector<InstalledRuntime> installed;
        const char* wanted;
        std::optional<std::string> chosen;
    };
    // An empty wanted version sets no limit, and there the variant outranks the number: 8.2.27 nts
    // is chosen over 8.3.14 ts. A partial version selects a series, so "8" passes over 7.4.1 and
    // takes 8.3.1. A series without a match gives nullopt, not the nearest version.
    const Row rows[] = {
        {"highest of the series",
         {runtime("php", "8.2.27", "nts"), runtime("php", "8.2.30", "nts"), runtime("php", "8.3.14", "nts")},
         "8.2",
         "8.2.30"},
        {"nts wins over a higher ts", {runtime("php", "8.3.14", "ts"), runtime("php", "8.2.27", "nts")}, "", "8.2.27"},
        {"newest accepts all", {runtime("php", "8.2.27"), runtime("php", "8.3.1")}, "newest", "8.3.1"},
        {"major prefix", {runtime("php", "7.4.1"), runtime("php", "8.3.1")}, "8", "8.3.1"},
        {"no match", {runtime("php", "8.3.14")}, "8.1", std::nullopt},
        {"other names don't count", {runtime("node", "8.2.1")}, "8.2", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto chosen = choose_runtime(row.installed, "php", row.wanted);
        // Both sides are optionals, so a row that expects no runtime is compared in the same way
        // as one that expects a version.
        EXPECT_EQ(chosen ? std::optional(chosen->version) : std::nullopt, row.chosen);
    }
}

class ToolResolution : public ::testing::Test {
protected:
    // The bin folder named in PATH isn't created here. PATH lookups find nothing until a test puts
    // a program there with fake_program().
    ToolResolution()
    {
        fs::create_directories(project_ / "sub");
        fs::create_directories(outside_ / "plain");
        environment_.set("PATH", (bin_ / "bin").string());
    }

    // The text of an earlier refusal is cleared first, so an empty error_ after a call means that
    // this very call was not refused.
    std::optional<LaunchPlan> resolve(const char* tool, const fs::path& folder)
    {
        error_.clear();
        return test::kept(resolve_tool(tool, folder, data_.path()), error_);
    }

    // Runtimes lie below this folder as name/version, for example php/8.2.30.
    fs::path runtimes() const { return data_ / "runtimes"; }

    // The path must be a full one inside bin_, because it is turned back into a relative path for
    // the write. The permissions replace the old mode, which leaves the file readable, writable
    // and executable by its owner.
    fs::path fake_program(const fs::path& path)
    {
        bin_.write(fs::relative(path, bin_.path()).string(), "#!/bin/sh\n");
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    test::TempFolder data_;
    test::TempFolder project_;
    test::TempFolder outside_;
    test::TempFolder bin_;
    test::EnvironmentGuard environment_;
    std::string error_;
};

// A project's request is binding: neither the php on PATH nor the installed 8.3.14 may stand in
// for 8.1. Starting in "sub" also shows that the settings file is found in a parent folder.
TEST_F(ToolResolution, MissingRuntimesAreReportedInsideAProjectEvenWithAProgramOnThePath)
{
    fake_program(bin_ / "bin/php");
    project_.write("zephrakon.json", R"({"php": "8.1"})");
    test::write_runtime_marker(runtimes() / "php/8.3.14", "php", "8.3.14");
    EXPECT_EQ(resolve("php", project_ / "sub"), std::nullopt);
    EXPECT_EQ(error_, "this project asks for PHP 8.1, which isn't installed; install it with: zeph install php 8.1");

    // An unknown tool name is refused by name, before the missing PHP 8.1 comes into it.
    EXPECT_EQ(resolve("pip3", project_.path()), std::nullopt);
    EXPECT_EQ(error_, "\"pip3\" isn't a Zephrakon shim");

    // 65537 blanks are one byte more than 64 KiB. The refusal is about reading the file, not about
    // its JSON or a missing runtime.
    project_.write("zephrakon.json", std::string(65537, ' '));
    EXPECT_EQ(resolve("php", project_.path()), std::nullopt);
    EXPECT_EQ(error_, (project_ / "zephrakon.json").string() + " can't be read");
}

TEST_F(ToolResolution, OutsideAProjectThePathsOwnProgramRunsButNeverAShim)
{
    // Neither a runtime nor a program on PATH exists yet, so the message suggests an install
    // without a version.
    EXPECT_EQ(resolve("php", outside_ / "plain"), std::nullopt);
    EXPECT_EQ(error_, "no PHP is installed; install one with: zeph install php");

    fs::path shims = data_ / "shims";
    fs::create_directories(shims);
    fs::path shim = fake_program(bin_ / "shim-copy/php");
    // A hard link gives one file two names, so the copy in shim-copy can be known as a shim by its
    // identity although its folder differs. Hard links can't cross file systems, so data_ and bin_
    // must lie on the same one.
    fs::create_hard_link(shim, shims / "php");
    fs::path real = fake_program(bin_ / "later/php");
    // The shims folder written differently, a copy of a shim that is the same file, then the real one.
    environment_.set("PATH",
                     (data_ / "shims/../shims/").string() + "::" + (bin_ / "shim-copy").string() + ":" +
                         (bin_ / "later").string());
    // PATH now has four entries: the shims folder, an empty one, shim-copy and later. The first
    // three must be passed over to reach the real program; starting a shim from a shim would loop.
    auto plan = resolve("php", outside_ / "plain");
    ASSERT_TRUE(plan) << error_;
    EXPECT_EQ(plan->program, real);
    // A program taken from PATH runs as it is: nothing is added to its arguments or environment,
    // and its version stays empty.
    EXPECT_TRUE(plan->args.empty());
    EXPECT_TRUE(plan->env.empty());
    EXPECT_EQ(plan->version, "");
    EXPECT_EQ(error_, "");
}

TEST_F(ToolResolution, NodeToolsNeedTheirScripts)
{
    project_.write("zephrakon.json", R"({"node": "22"})");
    fs::path node = runtimes() / "node/22.1.0";
    // The marker alone makes 22.1.0 count as installed and match the series "22". The refusal that
    // follows is therefore about the missing program files, not about a missing runtime.
    test::write_runtime_marker(node, "node", "22.1.0");
    EXPECT_EQ(resolve("node", project_.path()), std::nullopt);
    EXPECT_EQ(error_, "Node 22.1.0 in " + node.string() + " has no node or npm");

    // Empty files are enough, since resolving starts nothing.
    data_.write("runtimes/node/22.1.0/node", "");
    data_.write("runtimes/node/22.1.0/node_modules/npm/bin/npm-cli.js", "");
    auto npm = resolve("npm", project_.path());
    ASSERT_TRUE(npm) << error_;
    // npm is a script, so the plan runs node and passes the script's path as the first argument.
    EXPECT_EQ(npm->program, node / "node");
    EXPECT_EQ(npm->args, (std::vector<std::string>{(node / "node_modules/npm/bin/npm-cli.js").string()}));
    EXPECT_EQ(npm->version, "22.1.0");
    // Having node and npm isn't enough for npx, which needs a script of its own beside npm's.
    EXPECT_EQ(resolve("npx", project_.path()), std::nullopt);
    EXPECT_EQ(error_, "Node 22.1.0 has no npx-cli.js");
}

TEST_F(ToolResolution, PipInAProjectWithAVirtualEnvironment)
{
    // No Python is installed at all, so a plan can come only from the project's virtual
    // environment, which goes before the version request.
    project_.write("zephrakon.json", R"({"python": "3.99"})");
    project_.write(".venv/bin/python", "");
    auto pip = resolve("pip", project_ / "sub");
    ASSERT_TRUE(pip) << error_;
    EXPECT_EQ(pip->program, project_ / ".venv/bin/python");
    // pip runs as a module of the environment's python, so .venv needs no pip program.
    EXPECT_EQ(pip->args, (std::vector<std::string>{"-m", "pip"}));
    std::string scripts = (project_ / ".venv/bin").string();
    using Env = std::vector<std::pair<std::string, std::string>>;
    // The environment's programs go in front of the inherited PATH, so they are found first by
    // whatever pip starts.
    EXPECT_EQ(pip->env,
              (Env{{"VIRTUAL_ENV", (project_ / ".venv").string()}, {"PATH", scripts + ":" + (bin_ / "bin").string()}}));
    EXPECT_EQ(pip->version, ".venv");
    // Without an inherited PATH the value is the scripts folder alone. A trailing colon would add
    // an empty entry, which on Unix stands for the current folder.
    environment_.unset("PATH");
    EXPECT_EQ(resolve("python", project_.path())->env.back(), (std::pair<std::string, std::string>{"PATH", scripts}));

    // With .venv gone the request for 3.99 counts again and is refused.
    fs::remove_all(project_ / ".venv");
    EXPECT_EQ(resolve("python", project_.path()), std::nullopt);
    EXPECT_EQ(error_,
              "this project asks for Python 3.99, which isn't installed; install it with: zeph install python 3.99");
}

TEST_F(ToolResolution, PhpIniIsWrittenOncePerSettingsAndComposerNeedsItsRuntime)
{
    fs::path php = runtimes() / "php/8.2.30";
    test::write_runtime_marker(php, "php", "8.2.30");
    // The project has no settings file yet, so the installed 8.2.30 is picked without a request
    // and then refused for its missing program.
    EXPECT_EQ(resolve("php", project_.path()), std::nullopt);
    EXPECT_EQ(error_, "PHP 8.2.30 in " + php.string() + " has no php program");

    data_.write("runtimes/php/8.2.30/php", "");
    project_.write("zephrakon.json", R"({"php": "8.2"})");
    auto plan = resolve("php", project_.path());
    ASSERT_TRUE(plan) << error_;
    fs::path ini = data_ / "cli/php/8.2.30.ini";
    using Env = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(plan->program, php / "php");
    EXPECT_EQ(plan->args, (std::vector<std::string>{"-c", ini.string()}));
    EXPECT_EQ(plan->env, (Env{{"PHPRC", ini.string()}, {"PHP_INI_SCAN_DIR", ""}}));
    EXPECT_EQ(plan->version, "8.2.30");
    auto written = fs::last_write_time(ini);
    // Moving the time back an hour makes a rewrite visible even where file times are coarse; two
    // quick writes could otherwise show the same time.
    fs::last_write_time(ini, written - std::chrono::hours(1));
    ASSERT_TRUE(resolve("php", project_.path()));
    EXPECT_EQ(fs::last_write_time(ini), written - std::chrono::hours(1));  // unchanged text: not rewritten

    project_.write("zephrakon.json", R"({"php": "8.2", "php_ini": {"memory_limit": "123M"}})");
    auto changed = resolve("php", project_.path());
    ASSERT_TRUE(changed) << error_;
    // Other settings lead to another file name, so the first ini stays as it was for processes
    // that still use it. args[1] is the path after "-c".
    EXPECT_NE(changed->args[1], ini.string());
    EXPECT_TRUE(fs::exists(ini));
    EXPECT_NE(test::read_text(changed->args[1]).find("\nmemory_limit = 123M\n"), std::string::npos);

    // Settings for the series "8.2" in the data folder's config.json reach the ini of 8.2.30,
    // under a heading of their own.
    data_.write("config.json", R"({"php": {"8.2": {"ini": {"max_input_vars": "5000"}}}})");
    auto with_series = resolve("php", project_.path());
    ASSERT_TRUE(with_series) << error_;
    EXPECT_NE(test::read_text(with_series->args[1]).find("; PHP 8.2 (Settings -> PHP)\nmax_input_vars = 5000\n"),
              std::string::npos);

    // PHP is in place by now, so the refusal concerns Composer itself.
    EXPECT_EQ(resolve("composer", project_.path()), std::nullopt);
    EXPECT_EQ(error_, "no Composer is installed; install one with: zeph install composer");
    data_.write("runtimes/composer/2.8.1/composer.phar", "");
    test::write_runtime_marker(runtimes() / "composer/2.8.1", "composer", "2.8.1");
    auto composer = resolve("composer", project_.path());
    ASSERT_TRUE(composer) << error_;
    EXPECT_EQ(composer->args.back(), (runtimes() / "composer/2.8.1/composer.phar").string());
    // Composer runs on PHP, and the plan reports the version of that PHP, 8.2.30, not Composer's
    // 2.8.1.
    EXPECT_EQ(composer->version, "8.2.30");
}

}  // namespace
}  // namespace zephrakon::core
