/*
 * Small helpers around the running program and short-lived checks: where its executable lies, what
 * its environment and memory look like, and how to run another program with a time limit. Most
 * pass straight to the platform layer. Absent values are reported as no value, and
 * run_with_timeout adds a message and an optional flag.
 */
#include "core/processes/process_utilities.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/encodings/text_paths.h"
#include "platform/process/child_process.h"
#include "platform/process/own_process.h"

namespace zephrakon::core {
namespace {

// The JSON writer already knows how to put U+FFFD in place of every ill-formed sequence.
std::string replace_ill_formed(std::string_view bytes)
{
    if (is_valid_utf8(bytes))
        return std::string(bytes);
    // Dumping replaces the bad bytes but also adds quotes and escapes, so the text is parsed again
    // to undo them: a"b is written as "a\"b" and comes back as a"b. The `false` keeps non-ASCII
    // characters as they are.
    std::string quoted =
        nlohmann::json(std::string(bytes)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

}  // namespace

std::optional<std::filesystem::path> running_exe_path()
{
    return platform::own_program_path();
}

std::optional<std::filesystem::path> sibling_program_path(std::string_view name)
{
    auto own = running_exe_path();
    if (!own)
        return std::nullopt;
    // Only the path is composed; whether a program exists there isn't looked up.
    return own->parent_path() / name;
}

std::optional<std::string> get_env_utf8(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty gives an empty string, not "no value".
    if (value == nullptr)
        return std::nullopt;
    return replace_ill_formed(value);
}

std::optional<std::uint64_t> process_memory_bytes()
{
    return platform::own_private_memory_bytes();
}

// Gives the exit code, or no value with `error` filled in. `timed_out` may be null; when given, it
// separates a program that ran too long from one that never started. On success `error` keeps what
// it held.
std::optional<std::uint32_t> run_with_timeout(const std::filesystem::path& program,
                                              const std::vector<std::string>& args, std::uint32_t timeout_ms,
                                              std::string& error, bool* timed_out,
                                              const std::vector<std::string>* environment)
{
    if (timed_out)
        *timed_out = false;
    std::string file_name = program.filename().string();
    platform::SpawnRequest request;
    request.program = program.string();
    request.argv.push_back(request.program);
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    // A given environment replaces this process's own entirely; nothing is merged.
    request.environment = environment ? *environment : platform::current_environment();
    std::error_code no_folder;
    // The error-code form doesn't throw when the current folder is gone; the path is then empty.
    request.working_dir = std::filesystem::current_path(no_folder).string();
    std::string spawn_error;
    auto child = platform::spawn_child(request, spawn_error);
    if (!child) {
        error = "can't start " + file_name;
        return std::nullopt;
    }
    // No value from the wait means the time ran out.
    if (auto code = child->wait(std::chrono::milliseconds(timeout_ms)))
        return code;
    // Its group goes with it, so nothing the check started keeps running either.
    child->terminate();
    error = file_name + " didn't finish in time";
    if (timed_out)
        *timed_out = true;
    return std::nullopt;
}

}  // namespace zephrakon::core
