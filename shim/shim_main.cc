/*
 * Turns the name the shim was started by into a tool, has the tool resolution make a plan for the
 * current folder, and executes the planned program in place of the shim. A step that fails, or
 * throws a standard exception, ends in one line on standard error and exit code 127.
 */
#include "shim/shim_main.h"

#include <cstdio>
#include <exception>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/processes/child_process.h"
#include "core/runtimes/tool_resolution.h"
#include "platform/process/exec_program.h"
#include "shim/shim_tool_name.h"

namespace zephrakon::shim {
namespace {

// The code shells use for a command that can't be found.
constexpr int OwnFailure = 127;

int fail(const std::string& tool, const std::string& message)
{
    // Written by length and not as a format, so a percent sign in a path comes out as it stands.
    std::string line = tool + " (Zephrakon): " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return OwnFailure;
}

// Resolves and executes the tool; returns only on failure.
int run_tool(const std::string& tool, const std::optional<std::filesystem::path>& data_folder,
             const std::vector<std::string>& arguments)
{
    if (!data_folder)
        return fail(tool, "Zephrakon can't find its folder (XDG_DATA_HOME or HOME)");
    std::error_code folder_error;
    // The overload with an error code reports a deleted current folder as a message instead of
    // throwing.
    std::filesystem::path folder = std::filesystem::current_path(folder_error);
    if (folder_error)
        return fail(tool, "can't tell the current folder: " + folder_error.message());
    auto plan = core::resolve_tool(tool, folder, *data_folder);
    if (!plan)
        return fail(tool, plan.error());

    // The program comes first as argv[0], then the plan's arguments, then the caller's.
    std::vector<std::string> argv;
    argv.push_back(plan->program.native());
    argv.insert(argv.end(), plan->args.begin(), plan->args.end());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int exec_error = platform::exec_program(plan->program, argv, core::build_environment_block(plan->env, {}));
    // A Linux path can hold any bytes, so one that isn't valid UTF-8 is printed raw instead of
    // being converted.
    std::string program =
        core::is_valid_utf8(plan->program.native()) ? core::path_to_utf8(plan->program) : plan->program.native();
    return fail(tool, "can't start " + program + " (" + std::to_string(exec_error) + ")");
}

}  // namespace

int run_shim(const std::filesystem::path& called, const std::optional<std::filesystem::path>& data_folder,
             const std::vector<std::string>& arguments)
{
    const std::string tool = shim_tool_name(called);
    // What the user typed is the tool, so even a failure nobody foresaw names it.
    try {
        return run_tool(tool, data_folder, arguments);
    } catch (const std::exception& problem) {
        return fail(tool, std::string("unexpected error: ") + problem.what());
    }
}

}  // namespace zephrakon::shim
