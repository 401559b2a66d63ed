// The focus across relayouts: kept on its element, moved back a step when it goes, and returned
// when it comes back unless the user moved the focus meanwhile.
#include "window/settings/focus_memory.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using Ids = std::vector<std::string>;

TEST(FocusMemory, TheFocusReturnsToAnElementThatComesBack)
{
    const Ids with = {"nav/0", "shared/switch", "shared/copy-env", "shared/open"};
    const Ids without = {"nav/0", "shared/switch", "shared/open"};
    FocusMemory memory;
    EXPECT_EQ(keep_focus(memory, with, 7, 2), 2);
    // The button goes while its request runs: the focus steps back to the switch.
    EXPECT_EQ(keep_focus(memory, without, 7, 2), 1);
    EXPECT_EQ(keep_focus(memory, without, 7, 1), 1);
    // It comes back: so does the focus.
    EXPECT_EQ(keep_focus(memory, with, 7, 1), 2);
    // Once back, it stays where it is.
    EXPECT_EQ(keep_focus(memory, with, 7, 2), 2);
}

TEST(FocusMemory, AFocusMovedMeanwhileOrAnotherPageForgetsTheLostElement)
{
    const Ids with = {"nav/0", "a", "b", "c"};
    const Ids without = {"nav/0", "a", "c"};
    const struct {
        const char* name;
        std::int32_t moved_to;  // where the user put the focus while b was gone
        std::uint8_t page;      // the page of the layout where b comes back
        std::int32_t expected;
    } rows[] = {
        {"moved to c", 2, 7, 3},
        {"another page", 1, 6, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FocusMemory memory;
        (void)keep_focus(memory, with, 7, 2);
        EXPECT_EQ(keep_focus(memory, without, 7, 2), 1);
        if (row.moved_to != 1)
            memory.lost.clear();  // what the window does when the user moves the focus
        EXPECT_EQ(keep_focus(memory, with, row.page, row.moved_to), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::window
