// An app's set-up steps worked out from the project's files (npm install only without
// node_modules, the .venv made, upgraded or refused, pip install only when the dependency file
// changed) and the environment every step and server gets.
#include "service/backends/app_setup.h"

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using test::TempFolder;

// Reducing the steps to their labels lets one vector comparison check which steps were planned and
// in what order: a missing, extra or swapped step makes it fail.
std::vector<std::string> labels(const std::vector<AppSetupStep>& steps)
{
    std::vector<std::string> result;
    for (const AppSetupStep& step : steps)
        result.push_back(step.command.label);
    return result;
}

// Returns the first entry with that name. The text "(unset)" keeps a variable that was never set
// apart from one set to an empty value.
std::string value_of(const ProcessRequest& request, const std::string& name)
{
    for (const auto& [key, value] : request.env_set) {
        if (key == name)
            return value;
    }
    return "(unset)";
}

// The rows vary two conditions: package.json holds a non-empty object of dependencies or
// devDependencies, and there is no node_modules folder. Both must hold, so a file that can't be
// parsed or a list in place of the object asks for no install.
TEST(AppSetupTest, NpmInstallRunsOnlyForDeclaredDependenciesWithoutNodeModules)
{
    const struct {
        const char* name;
        const char* package_json;
        bool node_modules;
        bool install;
    } rows[] = {
        {"dependencies", R"({"dependencies": {"left-pad": "1.0.0"}})", false, true},
        {"empty dependencies, one dev dependency", R"({"dependencies": {}, "devDependencies": {"x": "1"}})", false,
         true},
        {"no dependencies", R"({"scripts": {"dev": "node ."}})", false, false},
        {"an empty node_modules is enough", R"({"dependencies": {"x": "1"}})", true, false},
        {"not JSON: the start says so later", "{", false, false},
        {"dependencies that aren't an object", R"({"dependencies": ["x"]})", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder for each row keeps one row's node_modules from deciding the next.
        TempFolder project;
        project.write("package.json", row.package_json);
        if (row.node_modules)
            std::filesystem::create_directory(project / "node_modules");
        EXPECT_EQ(needs_npm_install(project.path()), row.install);
    }
}

// The kind is left at its default, which app_setup takes for a Node project here. The declared
// dependency without node_modules makes npm necessary, so the set-up is refused before any step is
// planned.
TEST(AppSetupTest, ANodeProjectWithoutNpmCantBeSetUp)
{
    TempFolder project;
    project.write("package.json", R"({"dependencies": {"x": "1"}})");
    AppSpec spec;
    spec.folder = project.path();
    // This folder is never created, so neither program can be found in it.
    spec.runtime_folder = project / "runtime";
    const auto result = app_setup(spec, 9601);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "node or npm is missing from " + (project / "runtime").string());
}

// The project and the runtime are temporary folders, and no planned command is run. A test changes
// the files, asks app_setup for the steps, and plays a step's outcome itself by calling on_success
// or on_failure and writing what the command would have left.
class PythonSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty file is enough, because the runtime's Python only has to be there and is never
        // started.
        runtime.write("python", "");
        spec.kind = AppKind::python;
        spec.folder = project.path();
        spec.runtime_folder = runtime.path();
        // The series, 3.12, is what a .venv is held against: one made by 3.12.1 still fits, one
        // made by 3.11.2 doesn't.
        spec.runtime_version = "3.12.4";
    }

    // A .venv as venv makes it, by the given Python.
    void make_venv(const std::string& cfg) const
    {
        project.write(".venv/pyvenv.cfg", cfg);
        project.write(".venv/bin/python", "");
    }

    // Plans anew from the files as they are at the moment of the call. A refusal is recorded as a
    // test failure before the empty list is returned, so a test that expects no steps can't pass
    // because of an error.
    std::vector<std::string> steps()
    {
        const auto result = app_setup(spec, 9601);
        EXPECT_TRUE(result) << result.error();
        return result ? labels(*result) : std::vector<std::string>{};
    }

    TempFolder project;
    TempFolder runtime;
    AppSpec spec;
};

// Follows one project through three starts: nothing made yet, everything installed, and
// requirements.txt changed.
TEST_F(PythonSetupTest, ANewProjectGetsItsVenvAndRequirementsThenNothingUntilTheyChange)
{
    project.write("requirements.txt", "flask\n");
    auto result = app_setup(spec, 9601);
    ASSERT_TRUE(result) << result.error();
    // Both steps are planned at once, although the .venv that pip needs doesn't exist yet, so
    // their order matters.
    ASSERT_EQ(labels(*result), (std::vector<std::string>{"python -m venv .venv", "pip install -r requirements.txt"}));
    EXPECT_EQ((*result)[0].command.request.program, runtime / "python");
    // pip runs with the Python inside the .venv, which the first step has still to make. With the
    // runtime's own Python the packages would land outside the project.
    EXPECT_EQ((*result)[1].command.request.program, project / ".venv/bin/python");

    // Stands in for the first step's work. The home is the runtime folder and 3.12.1 is of the
    // same series as 3.12.4, so the next plan needs no upgrade.
    make_venv("home = " + runtime.path().string() + "\nversion = 3.12.1\n");
    (*result)[1].on_success();
    // The record is written by on_success, and the empty plan below depends on it. It lies inside
    // .venv, so deleting the environment deletes the record with it.
    EXPECT_EQ(test::read_text(project / ".venv" / ".zephrakon-installed"),
              "requirements.txt 76f8bae45e807865955344c1a58882d38c8ceb4f855f58091642b7d48290af97\n");
    EXPECT_EQ(steps(), std::vector<std::string>{});

    // Only the content changes, not the file's name. The .venv still fits, so pip comes back
    // alone.
    project.write("requirements.txt", "flask\nuvicorn\n");
    EXPECT_EQ(steps(), std::vector<std::string>{"pip install -r requirements.txt"});
}

TEST_F(PythonSetupTest, AFailedVenvIsRemovedSoTheNextStartTriesAgain)
{
    auto result = app_setup(spec, 9601);
    ASSERT_TRUE(result) << result.error();
    ASSERT_EQ(labels(*result), std::vector<std::string>{"python -m venv .venv"});
    // What a make that broke off could leave behind: a folder that looks like an environment.
    make_venv("version = 3.12.4\n");
    (*result)[0].on_failure();
    // The whole folder has to go, or the next start would find a .venv and not plan to make one.
    EXPECT_FALSE(std::filesystem::exists(project / ".venv"));
}

// Each row goes through a failed make and then a good one, with the link in place all the time.
// The second row's target is relative and counts from the project folder, so "envs/one" means
// <project>/envs/one.
TEST_F(PythonSetupTest, AVenvThatIsALinkIsFollowed)
{
    namespace fs = std::filesystem;
    TempFolder elsewhere;
    const struct {
        const char* name;
        fs::path target;  // what the link holds
        fs::path made;    // where the environment is made
    } rows[] = {
        {"a full path", elsewhere / "env", elsewhere / "env"},
        {"a path from the project folder", "envs/one", project / "envs/one"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the link itself and not the folder it leads to. In the first row there is
        // nothing to remove, which fs::remove doesn't treat as an error.
        fs::remove(project / ".venv");
        // The target doesn't exist yet, so the link dangles: exists() is false for it while
        // is_symlink() is true. The plan must still be to make the environment.
        fs::create_symlink(row.target, project / ".venv");
        auto result = app_setup(spec, 9601);
        ASSERT_TRUE(result) << result.error();
        ASSERT_EQ(labels(*result), std::vector<std::string>{"python -m venv .venv"});
        // The command is given the resolved target, although the label still says .venv.
        EXPECT_EQ((*result)[0].command.request.args, (std::vector<std::string>{"-m", "venv", row.made.string()}));
        // A failed make removes what it made where the link leads; the link stays for the next try.
        fs::create_directories(row.made);
        // These files are written through the link, so the target folder has to be created first.
        make_venv("version = 3.12.4\n");
        (*result)[0].on_failure();
        EXPECT_FALSE(fs::exists(row.made));
        EXPECT_TRUE(fs::is_symlink(project / ".venv"));
        // Made there, it is used through the link.
        fs::create_directories(row.made);
        make_venv("home = " + runtime.path().string() + "\nversion = 3.12.1\n");
        // An empty plan shows that pyvenv.cfg was read through the link and its home and version
        // accepted.
        EXPECT_EQ(steps(), std::vector<std::string>{});
    }
}

// A matching home doesn't outweigh the series: 3.11.2 made by this very runtime is refused, while
// 3.12.0 from /elsewhere is upgraded. The version may stand under version or version_info, and
// only the first two numbers decide the series.
TEST_F(PythonSetupTest, TheVenvAndTheDependencyFileDecideTheSteps)
{
    const struct {
        const char* name;
        std::string pyvenv;  // empty: no .venv
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<std::string> steps;
        // When this isn't empty the row expects a refusal, and its steps aren't compared.
        std::string error;
    } rows[] = {
        {"made here: nothing to do", "home = <runtime>\nversion = 3.12.1\n", {}, {}, ""},
        {"blanks around = are no part of key or value", "home\t =  <runtime>  \nversion = 3.12.1\r\n", {}, {}, ""},
        {"made by another Python of the series: upgraded",
         "home = /elsewhere\nversion_info = 3.12.0.final.0\n",
         {},
         {"python -m venv --upgrade .venv"},
         ""},
        {"another series",
         "home = <runtime>\nversion = 3.11.2\n",
         {},
         {},
         "the project's .venv was made with Python 3.11, and the project now asks for Python 3.12. Zephrakon "
         "doesn't replace it on its own: delete the .venv folder, and the next request makes a new one with Python "
         "3.12."},
        {"a key in other case is no version",
         "Version = 3.12.1\n",
         {},
         {},
         "the project's .venv folder isn't a Python virtual environment Zephrakon can use; rename or delete it, "
         "and the next request makes a new one"},
        {"requirements.txt wins over pyproject.toml",
         "home = <runtime>\nversion = 3.12.1\n",
         {{"requirements.txt", "x\n"}, {"pyproject.toml", "[build-system]\n"}},
         {"pip install -r requirements.txt"},
         ""},
        {"a pyproject.toml without a build system isn't installed",
         "home = <runtime>\nversion = 3.12.1\n",
         {{"pyproject.toml", "[project]\n"}},
         {},
         ""},
        {"a pyproject.toml with one",
         "home = <runtime>\nversion = 3.12.1\n",
         {{"pyproject.toml", "[build-system]\n"}},
         {"pip install -e ."},
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one project folder, so what an earlier row wrote is cleared first. A
        // leftover requirements.txt would win over the pyproject.toml of a later row.
        std::filesystem::remove_all(project / ".venv");
        std::filesystem::remove(project / "requirements.txt");
        std::filesystem::remove(project / "pyproject.toml");
        std::string cfg = row.pyvenv;
        // The temporary folder's path is known only at run time, so the table holds a placeholder
        // of nine characters. Rows without it keep their text as it is.
        if (const std::size_t at = cfg.find("<runtime>"); at != std::string::npos)
            cfg.replace(at, 9, runtime.path().string());
        make_venv(cfg);
        for (const auto& [file, text] : row.files)
            project.write(file, text);
        const auto result = app_setup(spec, 9601);
        if (!row.error.empty()) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), row.error);
            continue;
        }
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(labels(*result), row.steps);
    }
}

// The same request is filled twice, first for a Python app and then for a Node app, to show that
// the second call leaves nothing of the first behind.
TEST(AppEnvironmentTest, StepsAndServersGetThePortTheRuntimesAndForPythonTheVenv)
{
    TempFolder runtime;
    runtime.write("python", "");
    runtime.write("node/node", "");
    test::EnvironmentGuard guard;
    guard.set("PATH", "/usr/bin");
    guard.set("PYTHONHOME", "/somewhere");
    AppSpec spec;
    spec.kind = AppKind::python;
    // This path isn't created by the test: the variables are derived from its text.
    spec.folder = "/projects/ml";
    spec.runtime_folder = runtime.path();
    spec.node_folder = runtime / "node";
    ProcessRequest request;
    app_environment(request, spec, 9601);
    EXPECT_EQ(value_of(request, "PORT"), "9601");
    EXPECT_EQ(value_of(request, "HOST"), "127.0.0.1");
    // The order decides which program wins: the .venv's python comes before the runtime's, then
    // node, and the PATH the test process had comes last.
    EXPECT_EQ(value_of(request, "PATH"),
              "/projects/ml/.venv/bin:" + runtime.path().string() + ":" + (runtime / "node").string() + ":/usr/bin");
    EXPECT_EQ(value_of(request, "VIRTUAL_ENV"), "/projects/ml/.venv");
    EXPECT_EQ(value_of(request, "PYTHONUNBUFFERED"), "1");
    // All three names are listed, though the test itself sets only PYTHONHOME.
    EXPECT_EQ(request.env_unset, (std::vector<std::string>{"PYTHONHOME", "PYTHONPATH", "PIP_REQUIRE_VIRTUALENV"}));
    EXPECT_EQ(request.stdin_file, "/dev/null");

    // Without an inherited PATH no colon may be left at the end, because an empty entry in PATH
    // means the current folder.
    guard.unset("PATH");
    spec.kind = AppKind::node;
    spec.runtime_folder = runtime / "node";
    app_environment(request, spec, 9601);
    // The runtime folder and the node folder are now the same, and it appears once.
    EXPECT_EQ(value_of(request, "PATH"), (runtime / "node").string());
    // The request still held the Python values from the first call, so app_environment must
    // replace the lists and not add to them.
    EXPECT_EQ(value_of(request, "VIRTUAL_ENV"), "(unset)");
    EXPECT_TRUE(request.env_unset.empty());
}

}  // namespace
}  // namespace zephrakon::service
