/*
 * Removes installed runtimes from a real folder tree and checks what goes, what stays and what the
 * refusals say. install() writes folders that count as installs, and the tests then call
 * remove_runtime by runtime and folder name, once while a program from the folder is running. The
 * last test covers remove_leftover_runtime_folders, which clears the staging and removal folders
 * of interrupted runs and leaves finished installs alone.
 */
#include "service/runtimes/runtime_removal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/processes/child_process.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RuntimeRemoval : public ::testing::Test {
protected:
    // Writes nothing but the marker, which is enough for remove_runtime to accept the folder as an
    // install. The version in it equals the folder's name.
    fs::path install(const std::string& name, const std::string& folder) const
    {
        folder_.write("runtimes/" + name + "/" + folder + "/.zephrakon-runtime.json",
                      json{{"schema", 1}, {"name", name}, {"version", folder}, {"platform", "linux-x64"}}.dump());
        return folder_ / "runtimes" / name / folder;
    }
    fs::path runtimes() const { return folder_ / "runtimes"; }

    test::TempFolder folder_;
};

TEST_F(RuntimeRemoval, RemovesOnlyValidInstallsByTheirFolderName)
{
    const fs::path php = install("php", "8.4.2");
    // Holds a file but no marker, so it isn't an install and has to survive the attempt to remove
    // it.
    folder_.write("runtimes/php/8.3.1/php", "no marker");
    struct Row {
        const char* name;
        std::string runtime;
        std::string folder;
        std::string expected;
    };
    // ".." would lead from php up to the runtimes folder itself. It is refused for its form, as
    // capitals are, with a different message from the one for a well-formed name that has no
    // install.
    const Row rows[] = {
        {"parent part", "php", "..", "that isn't a runtime Zephrakon installed"},
        {"capitals", "PHP", "8.4.2", "that isn't a runtime Zephrakon installed"},
        {"no marker", "php", "8.3.1", "php 8.3.1 isn't installed"},
        {"absent", "php", "8.5.0", "php 8.5.0 isn't installed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto removed = remove_runtime(runtimes(), row.runtime, row.folder);
        ASSERT_FALSE(removed);
        EXPECT_EQ(removed.error(), row.expected);
    }
    EXPECT_TRUE(fs::exists(folder_ / "runtimes/php/8.3.1/php"));

    const auto removed = remove_runtime(runtimes(), "php", "8.4.2");
    ASSERT_TRUE(removed) << removed.error();
    EXPECT_FALSE(fs::exists(php));
    EXPECT_FALSE(fs::exists(folder_ / "runtimes/php/.removing-8.4.2"));
}

// The runtime's own folder goes with its last install; a listing then has no trace of it.
TEST_F(RuntimeRemoval, TheLastInstallTakesItsRuntimesFolderWithIt)
{
    // This name begins with php, so it would suffer if php's folder were matched by its first
    // letters. Its own removal further down shows that it was still there.
    install("phpmyadmin", "5.2.1");
    install("php", "8.4.2");
    install("php", "8.3.1");
    ASSERT_TRUE(remove_runtime(runtimes(), "php", "8.4.2"));
    EXPECT_TRUE(fs::exists(runtimes() / "php" / "8.3.1"));
    ASSERT_TRUE(remove_runtime(runtimes(), "php", "8.3.1"));
    EXPECT_FALSE(fs::exists(runtimes() / "php"));
    ASSERT_TRUE(remove_runtime(runtimes(), "phpmyadmin", "5.2.1"));
    EXPECT_FALSE(fs::exists(runtimes() / "phpmyadmin"));
    // The clearing up stops at the runtime's folder. The common runtimes folder stays, even when
    // it is empty.
    EXPECT_TRUE(fs::exists(runtimes()));
}

TEST_F(RuntimeRemoval, RefusesWhileOneOfItsProgramsRuns)
{
    const fs::path node = install("node", "22.1.0");
    // The program has to be a file inside the install, because the refusal depends on where a
    // running program lies. A copy of sleep with 30 seconds outlasts the checks.
    fs::copy_file("/bin/sleep", node / "node");
    ProcessRequest request;
    request.program = node / "node";
    request.args = {"30"};
    std::string error;
    auto running = test::kept(start_process(request), error).value_or(nullptr);
    ASSERT_NE(running, nullptr) << error;

    const auto refused = remove_runtime(runtimes(), "node", "22.1.0");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "can't remove node 22.1.0 (is it running?): node (process " + std::to_string(running->pid()) +
                  ") runs from it");
    // The refused removal must leave the install whole. Without its marker it would no longer
    // count as installed and couldn't be removed later.
    EXPECT_TRUE(fs::exists(node / ".zephrakon-runtime.json"));

    running->terminate();
    // The same call succeeds once the process is ended, so it was the process that stood in the
    // way and nothing about the folder.
    const auto removed = remove_runtime(runtimes(), "node", "22.1.0");
    EXPECT_TRUE(removed) << removed.error();
}

TEST_F(RuntimeRemoval, LeftoversOfInterruptedRunsGo)
{
    install("php", "8.4.2");
    // Leftovers are known by their prefix, .staging- or .removing-, whatever follows it. The
    // prefix is compared with its case, so .Staging-kept isn't one.
    folder_.write("runtimes/php/.staging-8.4.3-12/php", "half");
    folder_.write("runtimes/php/.removing-8.4.1-34/php", "half");
    folder_.write("runtimes/php/.Staging-kept/php", "case counts");
    remove_leftover_runtime_folders(runtimes());
    EXPECT_FALSE(fs::exists(folder_ / "runtimes/php/.staging-8.4.3-12"));
    EXPECT_FALSE(fs::exists(folder_ / "runtimes/php/.removing-8.4.1-34"));
    EXPECT_TRUE(fs::exists(folder_ / "runtimes/php/.Staging-kept"));
    EXPECT_TRUE(fs::exists(folder_ / "runtimes/php/8.4.2/.zephrakon-runtime.json"));
}

}  // namespace
}  // namespace zephrakon::service
