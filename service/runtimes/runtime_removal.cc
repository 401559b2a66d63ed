/*
 * Removes one installed runtime, or sweeps up what interrupted installs and removals left. A
 * removal first confirms that the folder is an install and that no program runs from it, then
 * renames it, then deletes it under the new name. The rename decides the outcome: before it the
 * install is untouched, and after it the removal counts as done even if some files stay for the
 * sweep.
 */
#include "service/runtimes/runtime_removal.h"

#include <system_error>
#include <vector>

#include "core/files/file_io.h"
#include "core/runtimes/installed_runtimes.h"
#include "platform/process/programs_in_folder.h"
#include "service/runtimes/runtime_install.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;

// symlink_status looks at the link itself, so a link to a folder gives false, and so does an entry
// whose status can't be read.
bool is_real_folder(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.symlink_status(error).type() == fs::file_type::directory;
}

// Why the install can't go now: the first program that runs from it, or nothing.
std::optional<std::string> running_from(const fs::path& install)
{
    auto running = platform::programs_running_in(install);
    if (running.empty())
        return std::nullopt;
    const auto& first = running.front();
    return first.program.filename().string() + " (process " + std::to_string(first.pid) + ") runs from it";
}

}  // namespace

std::optional<fs::path> removable_install(const fs::path& runtimes, std::string_view name, std::string_view folder_name)
{
    // Both names are checked before they are joined, since joining an absolute path would replace
    // `runtimes` altogether.
    if (!is_safe_folder_name(name) || !is_safe_folder_name(folder_name))
        return std::nullopt;
    fs::path install = runtimes / name / folder_name;
    std::error_code error;
    if (fs::symlink_status(install, error).type() != fs::file_type::directory || !read_runtime_marker(install, name))
        return std::nullopt;
    return install;
}

base::Result<void> remove_runtime(const fs::path& runtimes, std::string_view name, std::string_view folder_name)
{
    // removable_install repeats this check; doing it here first gives a name that can't be an
    // install its own message instead of "isn't installed".
    if (!is_safe_folder_name(name) || !is_safe_folder_name(folder_name))
        return base::failed("that isn't a runtime Zephrakon installed");
    const std::string label = std::string(name) + " " + std::string(folder_name);
    const fs::path runtime_folder = runtimes / name;
    const auto found = removable_install(runtimes, name, folder_name);
    if (!found)
        return base::failed(label + " isn't installed");
    const fs::path& install = *found;
    if (auto reason = running_from(install))
        return base::failed("can't remove " + label + " (is it running?): " + *reason);
    // The new name is in the same parent folder, so this is a plain rename and not a copy. The
    // random end keeps it clear of an earlier leftover of the same install.
    const fs::path aside = runtime_folder / (".removing-" + std::string(folder_name) + "-" + random_suffix());
    std::error_code rename_error;
    fs::rename(install, aside, rename_error);
    if (rename_error)
        return base::failed("can't remove " + label + " (is it running?): " + system_error_text(rename_error));
    std::error_code ignored;
    // An error here isn't a failure of the removal: the install no longer has its name, and
    // remove_leftover_runtime_folders matches the ".removing-" prefix.
    fs::remove_all(aside, ignored);
    // The runtime's folder goes with its last install; it stays while anything else is in it.
    fs::remove(runtime_folder, ignored);
    return base::succeeded();
}

void remove_leftover_runtime_folders(const fs::path& runtimes)
{
    // Collected first and deleted afterwards, so that no folder changes while it is being listed.
    std::vector<fs::path> leftovers;
    std::error_code error;
    fs::directory_iterator names(runtimes, error);
    for (; !error && names != fs::directory_iterator(); names.increment(error)) {
        // Links are passed over, so the sweep doesn't delete in folders that are merely linked
        // from here.
        if (!is_real_folder(*names))
            continue;
        // An error of its own, so a runtime folder that can't be read ends only its own loop and
        // the others are still visited.
        std::error_code inner_error;
        fs::directory_iterator entries(names->path(), inner_error);
        for (; !inner_error && entries != fs::directory_iterator(); entries.increment(inner_error)) {
            const std::string entry_name = entries->path().filename().native();
            if (entry_name.starts_with(".staging-") || entry_name.starts_with(".removing-"))
                leftovers.push_back(entries->path());
        }
    }
    for (const auto& leftover : leftovers) {
        std::error_code ignored;
        fs::remove_all(leftover, ignored);
    }
}

}  // namespace zephrakon::service
