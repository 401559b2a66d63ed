#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result/result.h"
#include "core/projects/project_settings.h"
#include "core/runtimes/installed_runtimes.h"

// Which program, with which leading arguments and environment, runs one of the shim tools (php,
// node, npm, npx, composer, python, pip) for a folder: the runtime its project asks for, a
// project's own virtual environment, or outside any project the user's own program on the Path,
// never a shim. It decides and, for PHP, writes the php.ini the plan names; it starts nothing.
// Shared by the shim, the command-line tool and the service; no lock (the ini files are written
// atomically, and an equal text written by another process counts as success).
namespace zephrakon::core {

struct LaunchPlan {
    std::filesystem::path program;
    std::vector<std::string> args;                         // before the caller's own arguments
    std::vector<std::pair<std::string, std::string>> env;  // set on top of the caller's environment, in order
    std::string version;  // the providing runtime's version, ".venv", or empty for a program from the Path
};

struct ProjectVersions {
    std::optional<std::filesystem::path> project_dir;  // the folder of the project file, if any
    ProjectSettings settings;                          // the defaults without a project file
};

// The seven tool names, in their order.
[[nodiscard]] const std::vector<std::string>& shim_tool_names();

// tool_command, and when that fails outside any project, the first fitting program on the Path (a
// plan with no arguments, no environment and no version); otherwise tool_command's refusal.
[[nodiscard]] base::Result<LaunchPlan> resolve_tool(std::string_view tool, const std::filesystem::path& folder,
                                                    const std::filesystem::path& data_folder);

// The plan from the installed runtimes alone. Errors: "\"<name>\" isn't a Zephrakon shim", the
// project file's problem, the missing-runtime texts, "... has no php program", "... has no node or
// npm", "Node <version> has no <script>", "<program> is a Zephrakon shim itself", or the php.ini
// writer's error.
[[nodiscard]] base::Result<LaunchPlan> tool_command(std::string_view tool, const std::filesystem::path& folder,
                                                    const std::filesystem::path& data_folder);

// The project of the folder (its zephrakon.json found upwards, checked; warnings ignored). Fails with
// "<file> can't be read" or "<file>: <key> <message>" of the first problem.
[[nodiscard]] base::Result<ProjectVersions> project_versions(const std::filesystem::path& folder);

// The runtime of that name whose version starts with `wanted` (empty or unparsable: any), preferring
// variants "" and "nts", then the highest version; of equals the first in the list.
[[nodiscard]] std::optional<InstalledRuntime> choose_runtime(const std::vector<InstalledRuntime>& installed,
                                                             std::string_view name, std::string_view wanted);

// php with the composed php.ini of the runtime's series and the project's settings, written to
// cli/php/<version>[-<variant>]<settings key>.ini in the data folder when its text changed.
[[nodiscard]] base::Result<LaunchPlan> php_cli_command(const InstalledRuntime& runtime, const ProjectSettings& settings,
                                                       const std::filesystem::path& data_folder);

// The first executable regular file named `tool` along PATH (':'-separated, empty entries skipped)
// that is neither in the shims folder, nor the same file as a shim or this program.
[[nodiscard]] std::optional<std::filesystem::path> find_in_path(std::string_view tool,
                                                                const std::filesystem::path& data_folder);

// The plan unless its program lies directly in the shims folder ("<program> is a Zephrakon shim itself").
[[nodiscard]] base::Result<LaunchPlan> reject_shim_program(LaunchPlan plan, const std::filesystem::path& data_folder);

[[nodiscard]] std::string missing_runtime_message(std::string_view display, std::string_view install,
                                                  const std::optional<std::string>& wanted);

}  // namespace zephrakon::core
