#include "platform/process/run_with_timeout.h"

#include <chrono>
#include <system_error>

#include "platform/process/child_process.h"

namespace zephrakon::platform {

std::optional<std::uint32_t> run_with_timeout(const std::filesystem::path& program,
                                              const std::vector<std::string>& args, std::uint32_t timeout_ms,
                                              std::string& error, bool* timed_out,
                                              const std::vector<std::string>* environment)
{
    if (timed_out)
        *timed_out = false;
    std::string file_name = program.filename().string();
    SpawnRequest request;
    request.program = program.string();
    request.argv.push_back(request.program);
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    request.environment = environment ? *environment : current_environment();
    std::error_code no_folder;
    request.working_dir = std::filesystem::current_path(no_folder).string();
    std::string spawn_error;
    auto child = spawn_child(request, spawn_error);
    if (!child) {
        error = "can't start " + file_name;
        return std::nullopt;
    }
    if (auto code = child->wait(std::chrono::milliseconds(timeout_ms)))
        return code;
    // Its group goes with it, so nothing the check started keeps running either.
    child->terminate();
    error = file_name + " didn't finish in time";
    if (timed_out)
        *timed_out = true;
    return std::nullopt;
}

}  // namespace zephrakon::platform
