/*
 * Takes out the login entries in two independent tries, so a failure of the first doesn't keep the
 * second from running.
 */
#include "window/uninstall/login_entries.h"

#include "core/desktop/user_path.h"
#include "core/ipc/channel_name.h"
#include "window/shell/autostart_entry.h"

namespace zephrakon::window {

std::vector<std::string> remove_login_entries(const std::filesystem::path& shims_folder)
{
    std::vector<std::string> problems;
    const auto entry = autostart_entry_path(core::ipc::instance_name());
    // Without a path for the autostart entry there is nothing to remove, which counts as success.
    if (auto removed = entry ? remove_autostart_entry(*entry) : base::succeeded(); !removed)
        problems.push_back(removed.error());
    if (auto removed = core::remove_from_user_path(shims_folder); !removed)
        problems.push_back(removed.error());
    return problems;
}

}  // namespace zephrakon::window
