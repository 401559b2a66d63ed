#include "platform/installer/program_stage.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/installer/user_staging.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

TEST(ProgramStage, CopiesOnlyTheProgramAndItsLibrariesIntoAFreshPrivateStage)
{
    test::TempFolder temp;
    std::filesystem::create_directory(temp / "root");
    const auto program = temp.write("lib/zephrakon/Zephrakon", "program");
    temp.write("lib/zephrakon/zephrakond", "service");
    temp.write("lib/zephrakon/libzephrakon-setup.so", "library");
    std::filesystem::create_symlink(temp / "elsewhere.so", temp / "lib/zephrakon/liblinked.so");
    std::string error;
    const auto first = stage_program_copy(program, temp / "root", error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->filename(), "Zephrakon");
    EXPECT_TRUE(is_update_stage_name(first->parent_path().filename().string()));
    EXPECT_EQ(test::read_text(*first), "program");
    EXPECT_EQ(test::read_text(first->parent_path() / "libzephrakon-setup.so"), "library");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(first->parent_path()), {}), 2);

    // The next staging clears the one before.
    const auto second = stage_program_copy(program, temp / "root", error);
    ASSERT_TRUE(second) << error;
    EXPECT_FALSE(std::filesystem::exists(*first));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "root"), {}), 1);
}

TEST(ProgramStage, ACopyNeverOverwrites)
{
    test::TempFolder temp;
    const auto source = temp.write("a", "new");
    const auto target = temp.write("b", "old");
    std::string error;
    EXPECT_FALSE(copy_file_checked(source, target, error));
    EXPECT_EQ(error, target.string() + ": open: File exists");
    EXPECT_EQ(test::read_text(target), "old");
}

}  // namespace
}  // namespace zephrakon::platform
