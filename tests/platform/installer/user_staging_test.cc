#include "platform/installer/user_staging.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "platform/installer/program_stage.h"
#include "platform/process/programs_in_folder.h"
#include "tests/support/environment_guard.h"
#include "tests/support/process_helper.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::platform {
namespace {

unsigned mode_of(const std::filesystem::path& path)
{
    struct stat facts { };
    return ::lstat(path.c_str(), &facts) == 0 ? facts.st_mode & 07777 : 0;
}

TEST(UserStaging, StageNamesAreSixteenLowerCaseHexDigits)
{
    EXPECT_EQ(update_stage_name(0), "Zephrakon-update-0000000000000000");
    EXPECT_EQ(update_stage_name(255), "Zephrakon-update-00000000000000ff");
    struct Row {
        const char* name;
        bool accepted;
    };
    const Row rows[] = {
        {"Zephrakon-update-00000000000000ff", true},  {"Zephrakon-update-00000000000000FF", false},
        {"Zephrakon-update-000000000000000", false},  {"Zephrakon-update-00000000000000000", false},
        {"zephrakon-update-00000000000000ff", false}, {"Zephrakon-update-00000000000000fg", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_update_stage_name(row.name), row.accepted);
    }
}

TEST(UserStaging, RootIsTheRuntimeFolderOnlyWhenNobodyElseCanWriteIt)
{
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    std::filesystem::create_directory(temp / "runtime");
    ::chmod((temp / "runtime").c_str(), 0770);
    environment.set("XDG_RUNTIME_DIR", (temp / "runtime").string());
    environment.set("XDG_CACHE_HOME", (temp / "cache").string());
    std::string error;
    EXPECT_EQ(test::kept(user_staging_root(), error), temp / "cache");
    EXPECT_EQ(mode_of(temp / "cache"), 0700u);

    ::chmod((temp / "runtime").c_str(), 0700);
    EXPECT_EQ(test::kept(user_staging_root(), error), temp / "runtime");

    environment.unset("XDG_RUNTIME_DIR");
    ::chmod((temp / "cache").c_str(), 0777);
    EXPECT_EQ(test::kept(user_staging_root(), error), std::nullopt);
    EXPECT_EQ(error, (temp / "cache").string() + ": not a plain folder of yours");
}

TEST(UserStaging, NewStagesArePrivateAndCleaningNeverFollowsALink)
{
    test::TempFolder temp;
    std::filesystem::create_directory(temp / "root");
    std::string error;
    const auto stage = test::kept(make_update_stage(temp / "root"), error);
    ASSERT_TRUE(stage) << error;
    EXPECT_TRUE(is_update_stage_name(stage->filename().string()));
    EXPECT_EQ(mode_of(*stage), 0700u);
    temp.write("root/" + stage->filename().string() + "/inner/file", "x");

    // A link that carries a stage name leads to somebody's folder: it must be left, and so must
    // what it points at; a folder with another name isn't a stage.
    temp.write("elsewhere/keep", "kept");
    std::filesystem::create_directory_symlink(temp / "elsewhere", temp / "root" / update_stage_name(7));
    temp.write("root/Zephrakon-update-other/keep", "kept");

    remove_old_update_stages(temp / "root");
    EXPECT_FALSE(std::filesystem::exists(*stage));
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "root" / update_stage_name(7)));
    EXPECT_EQ(test::read_text(temp / "elsewhere/keep"), "kept");
    EXPECT_EQ(test::read_text(temp / "root/Zephrakon-update-other/keep"), "kept");
}

// A program still running from its stage (the update run that checks a package, or opens the setup
// library beside itself later) keeps the stage whole; once it has ended the next clean-up takes it.
TEST(UserStaging, CleaningKeepsTheStageOfAProgramThatStillRuns)
{
    test::TempFolder temp;
    std::filesystem::create_directory(temp / "root");
    std::string error;
    const auto idle = test::kept(make_update_stage(temp / "root"), error);
    ASSERT_TRUE(idle) << error;
    (void)temp.write("programs/libzephrakon-setup.so", "library");
    std::filesystem::copy_file(test::process_helper_path(), temp / "programs/helper");
    const auto staged = test::kept(stage_program_copy(temp / "programs/helper", temp / "root"), error);
    ASSERT_TRUE(staged) << error;
    EXPECT_FALSE(std::filesystem::exists(*idle));
    const auto stage = staged->parent_path();
    core::ProcessRequest sleeper;
    sleeper.program = *staged;
    sleeper.args = {"sleep"};
    auto running = test::kept(core::start_process(sleeper), error);
    ASSERT_TRUE(running) << error;
    ASSERT_TRUE(test::wait_until([&] { return !programs_running_in(stage).empty(); }, std::chrono::seconds(10)));

    remove_old_update_stages(temp / "root");
    EXPECT_TRUE(std::filesystem::exists(*staged));
    EXPECT_EQ(test::read_text(stage / "libzephrakon-setup.so"), "library");

    running.reset();
    ASSERT_TRUE(test::wait_until([&] { return programs_running_in(stage).empty(); }, std::chrono::seconds(10)));
    remove_old_update_stages(temp / "root");
    EXPECT_FALSE(std::filesystem::exists(stage));
}

}  // namespace
}  // namespace zephrakon::platform
