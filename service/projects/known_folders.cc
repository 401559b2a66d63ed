/*
 * Builds the three lists from the environment, the desktop's user folders and fixed paths; without
 * a usable HOME the three folders under it are left out.
 */
#include "service/projects/known_folders.h"

#include "core/settings/data_folder.h"
#include "platform/desktop/known_folders.h"

namespace zephrakon::service {
using namespace core;

KnownFolderLists own_known_folders()
{
    KnownFolderLists lists;
    lists.own = platform::user_folders();
    if (const auto home = env_absolute_path("HOME")) {
        lists.system.push_back(*home / ".config");
        lists.system.push_back(*home / ".local");
        lists.system.push_back(*home / ".cache");
    }
    // Added beside the defaults under HOME, not in their place, so both are listed and one folder
    // may appear twice.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        if (const auto folder = env_absolute_path(variable))
            lists.system.push_back(*folder);
    }
    for (const char* folder : {"/usr", "/etc", "/boot"})
        lists.system.emplace_back(folder);
    for (const char* folder : {"/", "/home", "/root", "/var", "/opt", "/srv"})
        lists.tops.emplace_back(folder);
    return lists;
}

}  // namespace zephrakon::service
