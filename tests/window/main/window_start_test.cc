#include "window/main/window_start.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/process/own_process.h"

namespace zephrakon::ui {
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

}  // namespace
}  // namespace zephrakon::ui
