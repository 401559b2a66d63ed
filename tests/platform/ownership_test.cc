#include "platform/fs/ownership.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

TEST(OnlyCurrentUserCanChange, ModesAndMissingEntries)
{
    test::TempFolder folder;
    auto file = folder.write("file", "x");
    struct Row {
        const char* name;
        unsigned mode;
        bool expected;
    };
    const Row rows[] = {
        {"owner only", 0600, true},     {"readable by all", 0644, true},          {"own group writes", 0664, true},
        {"anyone writes", 0666, false}, {"anyone writes, no group", 0602, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(::chmod(file.c_str(), row.mode), 0);
        SystemError error;
        EXPECT_EQ(only_current_user_can_change(file, error), row.expected);
        EXPECT_FALSE(error);
    }

    SystemError error;
    EXPECT_FALSE(only_current_user_can_change(folder / "missing", error));
    EXPECT_EQ(error.text(), "stat: No such file or directory");
    error = {};
    if (::geteuid() != 0) {
        EXPECT_FALSE(only_current_user_can_change("/", error));  // root's
        EXPECT_FALSE(only_current_user_can_change("/tmp", error));
        EXPECT_FALSE(error);
    }
}

}  // namespace
}  // namespace zephrakon::platform
