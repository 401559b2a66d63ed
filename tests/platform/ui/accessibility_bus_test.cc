/*
 * Starts the test support's pair of buses once in a folder that exists and once in one that
 * doesn't, and checks that ready() and error() agree on the outcome.
 */
#include "tests/support/accessibility_bus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The bus changes these for the whole process; the guard puts them back.
void guard_bus_environment(EnvironmentGuard& guard)
{
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "NO_AT_BRIDGE", "GTK_A11Y"})
        guard.unset(name);
}

TEST(AccessibilityBusTest, StartsBothBusesInAnExistingFolder)
{
    const std::string missing = missing_reader_package();
    ASSERT_TRUE(missing.empty()) << missing;
    // Declared before the buses and so destroyed after them: its restoring of the variables comes
    // last.
    EnvironmentGuard guard;
    guard_bus_environment(guard);
    TempFolder folder;
    AccessibilityBus buses(folder.path());
    EXPECT_TRUE(buses.ready()) << buses.error();
    EXPECT_EQ(buses.error(), "");
}

TEST(AccessibilityBusTest, IsNotReadyAndSaysWhyWhenTheFolderIsMissing)
{
    EnvironmentGuard guard;
    guard_bus_environment(guard);
    TempFolder folder;
    AccessibilityBus buses(folder / "missing");
    EXPECT_FALSE(buses.ready());
    // Only parts are matched, since the daemon puts its process id between the brackets, which
    // differs on each run.
    EXPECT_THAT(buses.error(), StartsWith("dbus-daemon gave no address: dbus-daemon["));
    EXPECT_THAT(buses.error(), HasSubstr("Failed to start message bus"));
}

}  // namespace
}  // namespace zephrakon::test
