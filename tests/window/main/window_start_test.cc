/*
 * Runs the window's start-up helpers on tables of arguments and paths, then on the live process.
 * The tables fix which argument counts as the measure file, how its report is written and which
 * handed-over paths are taken. The last tests read the test process's own memory and age and start
 * a real program, so they lean on Linux's /proc and hold no exact figures.
 */
#include "window/main/window_start.h"

#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "client/service_control.h"
#include "platform/process/own_process.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/wait_until.h"

namespace zephrakon::window {
namespace {

TEST(WindowStart, MeasureArgument)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<std::string> path;
    } rows[] = {
        {"with a file", {"--tray", "--measure", "/tmp/m.json"}, "/tmp/m.json"},
        {"the first one counts", {"--measure", "a", "--measure", "b"}, "a"},
        {"followed by an option", {"--measure", "-x"}, std::nullopt},
        {"at the end", {"--measure"}, std::nullopt},
        {"empty", {"--measure", ""}, std::nullopt},
        {"none", {"--tray"}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(measure_argument(row.arguments), row.path);
    }
}

TEST(WindowStart, MeasureReportLine)
{
    // The whole line is compared, so the order of the fields and the closing newline count too.
    EXPECT_EQ(measure_report_line({412, 23000000, 95000000}),
              "{\"first_window_ms\":412,\"private_bytes\":23000000,\"working_set_bytes\":95000000}\n");
}

TEST(WindowStart, TheProbeReadsThisProcess)
{
    auto resident = platform::own_working_set_bytes();
    ASSERT_TRUE(resident.has_value());
    EXPECT_GT(*resident, 1024u * 1024u);
    auto age = platform::own_process_age_ms();
    ASSERT_TRUE(age.has_value());
    EXPECT_GE(*age, 0);
}

TEST(WindowStart, AHandedOverPathIsTakenOnlyWhenItCanBeAPath)
{
    // The limit counts the ending: 32767 - 4 letters and the four of ".zip" make 32,767 bytes, the
    // longest path taken. The zero-byte row gives its length, 9, because the string would
    // otherwise end at "shop".
    const struct {
        const char* name;
        std::string path;
        bool usable;
    } rows[] = {
        {"a path", "/home/me/shop.zip", true},
        {"empty", "", false},
        {"with a zero byte", std::string("shop\0.zip", 9), false},
        {"32,767 bytes", std::string(32767 - 4, 'a') + ".zip", true},
        {"32,768 bytes", std::string(32768 - 4, 'a') + ".zip", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(handed_over_path_usable(row.path), row.usable);
    }
}

// The children of this thread as the kernel lists them (zombies included).
std::string thread_children()
{
    // The kernel keeps this list per thread, so the path needs the calling thread's id, not the
    // process's.
    std::ifstream file("/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/children");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The desktop's programs and the service are started detached: none is left for the window to reap.
TEST(WindowStart, DetachedChildrenLeaveNoZombie)
{
    std::string error;
    ASSERT_TRUE(test::kept(client::start_exe("/bin/true", {}, "/"), error)) << error;
    // A child that has ended but wasn't reaped stays in the list, so the list empties only when
    // nothing is left to wait for.
    EXPECT_TRUE(test::wait_until([] { return thread_children().empty(); }, std::chrono::seconds(10)))
        << thread_children();
}

}  // namespace
}  // namespace zephrakon::window
