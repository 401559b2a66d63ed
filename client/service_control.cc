/*
 * Brings the service up or down by watching its channel from outside, and starts other programs
 * detached. ensure_service connects first, starts zephrakond only when nothing is there, then
 * polls until it answers. stop_service asks over the channel, then waits for the channel to go and
 * after it the process. Both measure their limits on the steady clock, so a change of the system
 * time doesn't alter the waits. Every program start goes through start_detached_in, which words
 * the refusal.
 */
#include "client/service_control.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "base/encodings/json_members.h"
#include "client/requests.h"
#include "client/service_client.h"
#include "core/ipc/channel_client.h"
#include "core/protocol/keys.h"
#include "platform/channel/channel_socket.h"
#include "platform/process/own_process.h"
#include "platform/process/process_by_id.h"
#include "platform/process/program_start.h"

namespace zephrakon::client {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto ServicePollInterval = std::chrono::milliseconds(100);
// Holds per transfer of the status and quit calls; the limit of the whole stop is a separate
// value.
constexpr std::uint32_t StopCallLimitMs = 15000;

// The folder a program runs in when none is given: its own.
std::filesystem::path program_folder(const std::filesystem::path& program)
{
    return program.parent_path();
}

// Starts `program` detached in `folder`; the refusal names the file and says why it didn't start.
base::Result<void> start_detached_in(const std::filesystem::path& program, const std::vector<std::string>& args,
                                     const std::filesystem::path& folder)
{
    const auto started = platform::start_detached(program, args, folder);
    if (started)
        return base::succeeded();
    // The cause is handed on beside the new text, so a caller can still tell failures apart
    // without parsing words.
    return base::Refusal{std::string(), "can't start " + program.filename().string() + ": " + started.error(),
                         started.refusal().cause};
}

}  // namespace

base::Result<EnsureOutcome> ensure_service(std::string_view instance, std::uint32_t time_limit_ms)
{
    // This connection is only a probe and closes on return. The 0 sets no transfer limit, and
    // nothing is sent through it.
    ZEPH_TRY(auto connected, connect_service(instance, 0));
    if (connected)
        return EnsureOutcome::already_running;

    // zephrakond refuses root and ends at once; starting it would only wait out the time limit.
    if (platform::current_user_id() == 0)
        return base::failed("Zephrakon doesn't run as root (its web servers couldn't read the data folder); start it "
                            "as your own user, without sudo");
    auto program = platform::sibling_program_path("zephrakond");
    // With the error code the check doesn't throw; a file that can't be examined counts as not
    // found.
    std::error_code ignored;
    if (!program || !std::filesystem::is_regular_file(*program, ignored))
        return base::failed("zephrakond wasn't found next to this program");
    ZEPH_TRY_VOID(start_program(*program, {}));

    // Counted from after the start, so connecting and starting take nothing from the limit. 1000
    // ms allows at most ten probes, 100 ms or more apart.
    auto deadline = Clock::now() + std::chrono::milliseconds(time_limit_ms);
    while (Clock::now() < deadline) {
        if (service_answers(instance))
            return EnsureOutcome::started;
        std::this_thread::sleep_for(ServicePollInterval);
    }
    return base::failed("zephrakond was started but didn't answer");
}

base::Result<void> stop_service(std::string_view instance, std::uint32_t time_limit_ms)
{
    // Taken before connecting, so the connection and both calls count against the limit.
    auto started = Clock::now();
    ZEPH_TRY(auto connected, connect_service(instance, StopCallLimitMs));
    if (!connected)
        return base::succeeded();
    ServiceClient* client = &*connected;

    // Opened before "quit", so the wait below can't meet a later process with the same id.
    platform::ProcessHandle process;
    // The process id is optional: when the status gives none, `process` stays as constructed and
    // quit is still tried.
    if (auto status = client->call(requests::status()); status && status->ok) {
        auto pid = base::uint64_member(status->result, core::protocol::keys::Pid);
        // The range is checked before the cast, which would otherwise turn 4294967297 into 1 and
        // open an unrelated process.
        if (pid && *pid <= UINT32_MAX)
            process = platform::open_process(static_cast<std::uint32_t>(*pid));
    }
    auto quit = client->call(requests::quit());
    if (!quit || !quit->ok)
        return base::failed("the service didn't accept the request to quit");
    // The conversation ends with quit; each probe below opens a connection of its own.
    client->close();

    auto deadline = started + std::chrono::milliseconds(time_limit_ms);
    for (;;) {
        if (Clock::now() >= deadline)
            return base::failed("the service is still running");
        if (!service_answers(instance))
            break;
        std::this_thread::sleep_for(ServicePollInterval);
    }
    // The process can outlive its channel, so it gets what remains of the limit. If the last probe
    // ended 20 ms past the deadline, `left` is -20 and the wait is given 0.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (!platform::wait_process(process, std::max(left, std::chrono::milliseconds(0))))
        return base::failed("the service is still running");
    return base::succeeded();
}

base::Result<void> start_program(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    return start_detached_in(program, args, program_folder(program));
}

base::Result<void> start_exe(const std::filesystem::path& program, const std::vector<std::string>& args,
                             const std::filesystem::path& working_folder)
{
    std::error_code failure;
    // Type and permissions come from this one look at the file, which follows symbolic links. One
    // execute bit of any class is enough: mode 0644 is refused, 0744 passes. Whether this user may
    // run it shows only at the start.
    auto status = std::filesystem::status(program, failure);
    bool executable = !failure && std::filesystem::is_regular_file(status) &&
        (status.permissions() &
         (std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
          std::filesystem::perms::others_exec)) != std::filesystem::perms::none;
    if (!executable)
        return base::failed("only a program can be started");
    return start_detached_in(program, args, working_folder.empty() ? program_folder(program) : working_folder);
}

}  // namespace zephrakon::client
