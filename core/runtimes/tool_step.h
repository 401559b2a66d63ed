#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/processes/process_group_ledger.h"
#include "core/runtimes/tool_resolution.h"

// One run of a shim tool (Composer, npm, pip, python) as a step of a longer job: a new project's
// template steps, the reinstall of what a backup left out. The step's output goes to a log file;
// the job may be cancelled at any time, and a step that hangs is ended after 20 minutes.
namespace zephrakon::core {

inline constexpr auto ToolStepPoll = std::chrono::milliseconds(250);
inline constexpr auto ToolStepLimit = std::chrono::minutes(20);

// What to run; read only.
struct ToolStep {
    LaunchPlan plan;                       // the resolved tool
    std::vector<std::string> args;         // after the plan's own arguments
    std::filesystem::path working_dir;     // the folder the tool works in
    std::filesystem::path log_file;        // standard output and error, appended
    ProcessGroupLedger* ledger = nullptr;  // notes the step's process group; may be null
};

enum class ToolStepEnd { exited, cancelled, timed_out };

struct ToolStepOutcome {
    ToolStepEnd end = ToolStepEnd::exited;
    std::uint32_t exit_code = 0;  // when it exited
};

// The step as a terminal line shows it: "$ <tool>" and each argument, one holding a blank in
// double quotes.
[[nodiscard]] std::string tool_step_line(std::string_view tool, const std::vector<std::string>& args);

// Starts the step, without colour or questions (COMPOSER_NO_INTERACTION, NO_COLOR,
// npm_config_color), and follows it to its end: every ToolStepPoll `on_poll` runs, then a set
// `cancel` or a run past ToolStepLimit ends the step's whole group. start_process's refusal when it
// can't start.
[[nodiscard]] base::Result<ToolStepOutcome> run_tool_step(const ToolStep& step, const std::atomic<bool>& cancel,
                                                          const std::function<void()>& on_poll);

}  // namespace zephrakon::core
