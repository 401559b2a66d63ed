/*
 * Sets one file to a series of modes and compares the answer for each, then asks about an entry
 * that doesn't exist and, unless run as root, about two folders that root owns.
 */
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
    // The write bit for others (02) decides here: 0602 is refused although the group has no
    // rights, while 0664 passes with the group's write bit set.
    const Row rows[] = {
        {"owner only", 0600, true},     {"readable by all", 0644, true},          {"own group writes", 0664, true},
        {"anyone writes", 0666, false}, {"anyone writes, no group", 0602, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(::chmod(file.c_str(), row.mode), 0);
        auto trusted = only_current_user_can_change(file);
        ASSERT_TRUE(trusted) << trusted.error();
        EXPECT_EQ(*trusted, row.expected);
    }

    auto missing = only_current_user_can_change(folder / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "stat: No such file or directory");
    // To root these folders would be its own, so the refusal is expected of other users only.
    if (::geteuid() != 0) {
        for (const char* others : {"/", "/tmp"}) {  // root's
            SCOPED_TRACE(others);
            auto trusted = only_current_user_can_change(others);
            ASSERT_TRUE(trusted) << trusted.error();
            EXPECT_FALSE(*trusted);
        }
    }
}

}  // namespace
}  // namespace zephrakon::platform
