#include "window/update/update_lock.h"

namespace zephrakon::window {

namespace {

std::string updating_name(const std::string& instance)
{
    return "updating-" + instance;
}

}  // namespace

std::optional<platform::InstanceLock> take_updating_lock(const std::filesystem::path& folder,
                                                         const std::string& instance)
{
    platform::LockOutcome outcome = platform::LockOutcome::failed;
    std::string ignored;
    auto lock = platform::InstanceLock::acquire(folder, updating_name(instance), outcome, ignored);
    if (outcome != platform::LockOutcome::acquired)
        return std::nullopt;
    return lock;
}

bool update_in_progress(const std::filesystem::path& folder, const std::string& instance)
{
    platform::LockOutcome outcome = platform::LockOutcome::failed;
    std::string ignored;
    const auto probe = platform::InstanceLock::acquire(folder, updating_name(instance), outcome, ignored);
    return outcome == platform::LockOutcome::held_elsewhere;
}

}  // namespace zephrakon::window
