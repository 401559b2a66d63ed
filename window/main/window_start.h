#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "window/shell/window_arguments.h"

// The window program's start: one window process per user and instance, a second start handed
// over to the first, and the --measure start-up probe.
namespace zephrakon::window {

// The argument after the first "--measure" when it is not empty and doesn't begin with '-'.
[[nodiscard]] std::optional<std::string> measure_argument(const std::vector<std::string>& arguments);

struct MeasureReport {
    std::int64_t first_window_ms = 0;
    std::uint64_t private_bytes = 0;
    std::uint64_t working_set_bytes = 0;
};

// {"first_window_ms":..,"private_bytes":..,"working_set_bytes":..} and a line feed.
[[nodiscard]] std::string measure_report_line(const MeasureReport& report);

// Hands a second start over to the running window: show it (or open the uninstall screens), then
// the backup path when there is one. Up to 20 attempts 100 ms apart; false when none answered.
[[nodiscard]] bool hand_over(const std::string& instance, const window::WindowArguments& arguments, bool uninstall);

// Runs the window program; the process's exit code.
[[nodiscard]] int run_window_program(const std::vector<std::string>& arguments);

}  // namespace zephrakon::window
