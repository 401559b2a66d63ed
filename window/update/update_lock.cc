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
    auto lock = platform::InstanceLock::acquire(folder, updating_name(instance));
    if (!lock)
        return std::nullopt;
    return std::move(*lock);
}

bool update_in_progress(const std::filesystem::path& folder, const std::string& instance)
{
    const auto probe = platform::InstanceLock::acquire(folder, updating_name(instance));
    return probe && !*probe;
}

}  // namespace zephrakon::window
