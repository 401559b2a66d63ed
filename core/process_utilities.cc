/*
 * Wraps the platform layer's process calls and the environment lookup in optional results, so that
 * a caller tests for a value instead of handling platform types.
 */
#include "core/process_utilities.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/text_paths.h"
#include "platform/process/own_process.h"
#include "platform/process/program_start.h"

namespace zephrakon::core {
namespace {

// The JSON writer already knows how to put U+FFFD in place of every ill-formed sequence.
std::string replace_ill_formed(std::string_view bytes)
{
    if (is_valid_utf8(bytes))
        return std::string(bytes);
    // Storing the bytes checks nothing; dump does, and puts U+FFFD in for bad sequences. Parsing
    // the result back removes the quotes and escapes that dump added.
    std::string quoted = nlohmann::json(std::string(bytes)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    // Joining with an absolute path would drop the folder, so name has to be relative.
    return own->parent_path() / name;
}

std::optional<std::string> get_env_utf8(const char* name)
{
    const char* value = std::getenv(name);
    // Tested first because making a string_view from a null pointer is undefined.
    if (value == nullptr)
        return std::nullopt;
    return replace_ill_formed(value);
}

std::optional<std::uint64_t> process_memory_bytes()
{
    return platform::own_private_memory_bytes();
}

std::optional<std::uint32_t> run_with_timeout(const std::filesystem::path& program,
                                              const std::vector<std::string>& args, std::uint32_t timeout_ms,
                                              std::string& error, bool* timed_out)
{
    // Cleared before the run, so the flag is false on every outcome but a timeout. The pointer may
    // be null.
    if (timed_out)
        *timed_out = false;
    std::string file_name = program.filename().string();
    auto result = platform::run_quietly(program, args, std::chrono::milliseconds(timeout_ms));
    switch (result.outcome) {
    case platform::QuietRunResult::Outcome::exited:
        // A non-zero exit code is a value too, and error is left untouched; callers must compare
        // the code themselves.
        return result.exit_code;
    case platform::QuietRunResult::Outcome::not_started:
        error = "can't start " + file_name;
        return std::nullopt;
    case platform::QuietRunResult::Outcome::timed_out:
        break;
    }
    error = file_name + " didn't finish in time";
    if (timed_out)
        *timed_out = true;
    return std::nullopt;
}

}  // namespace zephrakon::core
