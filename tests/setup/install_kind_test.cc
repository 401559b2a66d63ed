/*
 * Pins down how the setup sorts a package against what is installed, and the small functions for
 * its steps and sizes. An equal product code decides for a reinstall whatever the versions; only
 * when the codes differ do the versions count, and one that can't be read doesn't stop an update.
 */
#include "setup/install_kind.h"

#include <gtest/gtest.h>

#include "platform/installer/package_manifest.h"

namespace zephrakon::setup {
namespace {

TEST(InstallKind, ComparesVersionsAsFourNumbers)
{
    struct Row {
        const char* name;
        std::optional<InstalledProduct> installed;
        PackageFacts package;
        InstallKind expected;
    };
    const Row rows[] = {
        {"nothing installed", std::nullopt, {"{B}", "0.1.0", 0}, InstallKind::install},
        {"same code whatever the versions", InstalledProduct{"{B}", "9.0"}, {"{B}", "0.1", 0}, InstallKind::reinstall},
        {"equal under another code", InstalledProduct{"{A}", "1.2"}, {"{B}", "1.2.0.0", 0}, InstallKind::update},
        {"ten is above nine", InstalledProduct{"{A}", "1.10"}, {"{B}", "1.9", 0}, InstallKind::newer_installed},
        {"older installed", InstalledProduct{"{A}", "0.1.0"}, {"{B}", "0.2.0", 0}, InstallKind::update},
        {"five groups", InstalledProduct{"{A}", "1.2.3.4.5"}, {"{B}", "0.1", 0}, InstallKind::update},
        {"letters", InstalledProduct{"{A}", "9.0"}, {"{B}", "1.x", 0}, InstallKind::update},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(compare_installed(row.installed, row.package), row.expected);
    }
}

TEST(InstallKind, DottedVersionsAreOneToFourGroupsOfThirtyTwoBits)
{
    // The highest group that fits is 2^32 - 1; 4294967296 below is one more and is refused, not
    // wrapped to 0.
    EXPECT_EQ(platform::parse_dotted_version("4294967295.0"), (std::vector<std::uint32_t>{4294967295u, 0}));
    for (const char* refused : {"", "4294967296", "1..2", "1.", ".1", "1.2.3.4.5", "1.2a", "1 .2"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(platform::parse_dotted_version(refused), std::nullopt);
    }
}

TEST(InstallKind, StepsAndSizes)
{
    EXPECT_EQ(action_step("InstallValidate"), 0);
    EXPECT_EQ(action_step("RemoveExistingProducts"), 1);
    EXPECT_EQ(action_step("WriteEnvironmentStrings"), 2);
    EXPECT_EQ(action_step("InstallFinalize"), 3);
    EXPECT_EQ(action_step("installfinalize"), std::nullopt);
    EXPECT_EQ(format_size(0), "0 KB");
    EXPECT_EQ(format_size(1), "1 KB");
    // KB are rounded up: 1048575 / 1024 is just under 1024. MB start at 1024 * 1024 = 1048576, so
    // 157286400 is exactly 150.0.
    EXPECT_EQ(format_size(1048575), "1024 KB");
    EXPECT_EQ(format_size(1048576), "1.0 MB");
    EXPECT_EQ(format_size(157286400), "150.0 MB");
}

}  // namespace
}  // namespace zephrakon::setup
