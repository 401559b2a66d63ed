/*
 * Looks for anything of this instance that still runs: first a service on its channel, then
 * programs in the runtimes folder. The wait repeats that look until it finds nothing or the
 * deadline has passed.
 */
#include "window/uninstall/running_check.h"

#include <thread>

#include "client/service_client.h"
#include "platform/process/process_owner.h"
#include "platform/process/programs_in_folder.h"

namespace zephrakon::window {

bool service_or_runtime_running(std::string_view instance, const std::filesystem::path& runtimes)
{
    // The instance's channel is this user's alone: a service that answers there is ours.
    if (client::service_answers(instance))
        return true;
    for (const platform::RunningProgram& program : platform::programs_running_in(runtimes))
        if (platform::process_of_current_user(program.pid))
            return true;
    return false;
}

bool wait_service_gone(std::string_view instance, const std::filesystem::path& runtimes,
                       std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (service_or_runtime_running(instance, runtimes)) {
        // The deadline is tested after a look, so a limit of zero still looks once. With 600 ms
        // the looks come near 0, 250, 500 and 750 ms, and the last one gives up.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return true;
}

}  // namespace zephrakon::window
