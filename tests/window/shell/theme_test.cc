/*
 * Pins the order in which the dark theme is decided and samples a few palette entries. A non-zero
 * stored choice settles it, then a non-empty variable, and only then is the desktop asked.
 */
#include "window/shell/theme.h"

#include <gtest/gtest.h>

#include "window/shell/theme_palette.h"

namespace zephrakon::window {
namespace {

TEST(ThemeTest, ChoiceThenVariableThenDesktop)
{
    struct Row {
        const char* name;
        std::uint8_t choice;
        // Absent and empty give the same result, but both are tested because they are different
        // values here.
        std::optional<std::string> variable;
        bool desktop_dark;
        bool dark;
        // Whether the desktop callback may run. It must stay unused when an earlier source has
        // already decided.
        bool desktop_asked;
    };
    // Where an earlier source decides, the later ones mostly say the opposite, so a wrong order
    // gives a wrong answer. The variable is compared exactly: "Dark" isn't "dark" and so means
    // light.
    const Row rows[] = {
        {"choice 2 beats the variable", 2, "light", false, true, false},
        {"choice 1 is light", 1, "dark", true, false, false},
        {"another non-zero choice is light", 7, std::nullopt, true, false, false},
        {"variable dark", 0, "dark", false, true, false},
        {"variable Dark is light and the desktop isn't asked", 0, "Dark", true, false, false},
        {"an empty variable counts as unset", 0, "", true, true, true},
        {"unset follows the desktop", 0, std::nullopt, true, true, true},
        {"unset, light desktop", 0, std::nullopt, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh for each row, or one row's call would count for the next.
        bool asked = false;
        EXPECT_EQ(theme_is_dark(row.choice, row.variable,
                                [&] {
                                    asked = true;
                                    return row.desktop_dark;
                                }),
                  row.dark);
        EXPECT_EQ(asked, row.desktop_asked);
    }
}

TEST(ThemeTest, PaletteHoldsTheShellsEntries)
{
    EXPECT_EQ(theme_palette(false)[0], 0xF3F3F3u);
    EXPECT_EQ(theme_palette(true)[0], 0x202020u);
    EXPECT_EQ(theme_palette(false)[2], 0x5F5F5Fu);
    EXPECT_EQ(theme_palette(true)[18], 0x9A9A9Au);
    EXPECT_EQ(theme_palette(true)[56], 0xFF99A4u);
}

}  // namespace
}  // namespace zephrakon::window
