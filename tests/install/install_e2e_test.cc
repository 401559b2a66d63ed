// cmake --install of this build into a temporary prefix: the installed programs run from there,
// and an install over a running service stops it first.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using Environment = std::vector<std::pair<std::string, std::string>>;

// The pid in "Zephrakon 0.1.0 is running (pid 123, up ...", 0 when the line isn't such.
int running_pid(const std::string& status)
{
    const std::string before = "Zephrakon " ZEPHRAKON_VERSION_TEXT " is running (pid ";
    if (!status.starts_with(before))
        return 0;
    return std::atoi(status.c_str() + before.size());
}

class InstalledPrograms : public ::testing::Test {
protected:
    ~InstalledPrograms() override
    {
        // Whatever the test left running stops with it.
        if (fs::exists(program_folder_ / "zeph"))
            (void)run_program(program_folder_ / "zeph", {"service", "stop"}, environment_);
    }

    ProgramRun install(const Environment& extra = {})
    {
        Environment environment = environment_;
        environment.insert(environment.end(), extra.begin(), extra.end());
        return run_program(ZEPHRAKON_CMAKE_COMMAND, {"--install", ZEPHRAKON_BUILD_DIR, "--prefix", prefix_.string()},
                           environment);
    }

    ProgramRun zeph(const std::vector<std::string>& args)
    {
        return run_program(prefix_ / "bin/zeph", args, environment_);
    }

    TempFolder temp_;
    // A blank in the prefix, as in a home folder of "Jane Doe".
    fs::path prefix_ = temp_ / "my prefix";
    fs::path program_folder_ = prefix_ / "lib/zephrakon";
    Environment environment_ = {{"ZEPHRAKON_INSTANCE", unique_instance_value("install")},
                                {"ZEPHRAKON_DATA_DIR", (temp_ / "data").string()},
                                {"HOME", (temp_ / "home").string()}};
};

TEST_F(InstalledPrograms, RunFromThePrefixAndAReinstallStopsTheRunningService)
{
    fs::create_directories(temp_ / "home");
    ProgramRun first = install();
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    for (const char* program : {"zeph", "zephrakond", "zephrakon-shim"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(fs::is_regular_file(program_folder_ / program));
        EXPECT_NE(fs::status(program_folder_ / program).permissions() & fs::perms::owner_exec, fs::perms::none);
    }
    ASSERT_TRUE(fs::is_symlink(prefix_ / "bin/zeph"));
    EXPECT_EQ(fs::read_symlink(prefix_ / "bin/zeph"), "../lib/zephrakon/zeph");
    EXPECT_EQ(first.out.find("Stopping"), std::string::npos) << first.out;

    ProgramRun idle = zeph({"status"});
    EXPECT_EQ(idle.exit_code, 3);
    EXPECT_EQ(idle.out, "Zephrakon isn't running. Start it with: zeph service start\n");

    // zeph, called through its link, starts the zephrakond beside its own file.
    const fs::path project = temp_.write("site/index.html", "hello\n").parent_path();
    ProgramRun added = zeph({"add", project.string()});
    EXPECT_EQ(added.exit_code, 0) << added.err;
    EXPECT_EQ(added.out, "Added site (" + project.string() + ").\n");
    ProgramRun running = zeph({"status"});
    EXPECT_EQ(running.exit_code, 0) << running.err;
    const int pid = running_pid(running.out);
    ASSERT_NE(pid, 0) << running.out;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/exe"), program_folder_ / "zephrakond");

    ProgramRun shims = zeph({"shims", "install"});
    EXPECT_EQ(shims.exit_code, 0) << shims.err;
    EXPECT_TRUE(fs::is_regular_file(temp_ / "data/shims/php"));

    // A staged install (DESTDIR, for a package) replaces nothing that runs.
    ProgramRun staged = install({{"DESTDIR", (temp_ / "stage").string()}});
    EXPECT_EQ(staged.exit_code, 0) << staged.out << staged.err;
    EXPECT_TRUE(fs::is_regular_file(temp_ / "stage" / prefix_.relative_path() / "lib/zephrakon/zephrakond"));
    EXPECT_EQ(running_pid(zeph({"status"}).out), pid);

    // Over the first install while its service runs: the service is stopped before the files go.
    ProgramRun second = install();
    EXPECT_EQ(second.exit_code, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("-- Stopping Zephrakon's service before its programs are replaced\n"), std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("-- Zephrakon's service was stopped for the new programs: zeph service start (or any "
                              "zeph command) starts it again\n"),
              std::string::npos)
        << second.out;
    ProgramRun stopped = zeph({"status"});
    EXPECT_EQ(stopped.exit_code, 3) << stopped.out;

    // The new programs start and keep the project.
    ProgramRun projects = zeph({"projects"});
    EXPECT_EQ(projects.exit_code, 0) << projects.err;
    EXPECT_NE(projects.out.find(project.string()), std::string::npos) << projects.out;
    const int new_pid = running_pid(zeph({"status"}).out);
    EXPECT_NE(new_pid, 0);
    EXPECT_NE(new_pid, pid);
}

}  // namespace
}  // namespace zephrakon::test
