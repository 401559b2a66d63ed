/*
 * Checks how the uninstall choices a host sends as a counted C array are accepted, and how a later
 * list is merged with what the user has ticked.
 */
#include "setup/uninstall_choices.h"

#include <gtest/gtest.h>

namespace zephrakon::setup {
namespace {

TEST(UninstallChoices, ANegativeCountOrMissingItemsChangeNothing)
{
    const ZephrakonUninstallChoice items[2] = {{1, 0, "Runtimes", "1 MB", 1, 0}, {4, 0, "Projects", nullptr, 0, 0}};
    std::span<const ZephrakonUninstallChoice> out;
    EXPECT_FALSE(choice_items(items, -1, out));
    EXPECT_FALSE(choice_items(nullptr, 2, out));
    // Null is refused with a count of 2 but fine with 0, which is simply an empty list.
    ASSERT_TRUE(choice_items(nullptr, 0, out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(choice_items(items, 2, out));
    EXPECT_EQ(out.size(), 2u);
}

TEST(UninstallChoices, SendingThemAgainKeepsTheUsersTicks)
{
    UninstallChoices choices;
    const ZephrakonUninstallChoice first[3] = {
        {1, 0, "Runtimes", "measuring", 1, 0}, {2, 0, "Databases", nullptr, 0, 0}, {4, 0, "Projects", nullptr, 0, 0}};
    choices.replace(first);
    EXPECT_EQ(choices.ticked_bits(), 1u);
    choices.set_checked(0, false);
    choices.set_checked(2, true);
    const ZephrakonUninstallChoice second[3] = {
        {1, 0, "Runtimes", "120 MB", 1, 0}, {2, 0, "Databases", "3 MB", 1, 0}, {4, 0, "Projects", "2 GB", 0, 0}};
    choices.replace(second);
    // The user cleared bit 1 and ticked bit 4. The second list's ticks on 1 and 2 are ignored, so
    // only 4 is left.
    EXPECT_EQ(choices.ticked_bits(), 4u);
    EXPECT_EQ(choices.items()[0].detail, "120 MB");
    EXPECT_EQ(choices.items()[1].label, "Databases");
}

}  // namespace
}  // namespace zephrakon::setup
