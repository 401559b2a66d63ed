/*
 * Decides whether a project's folder may be moved to the Trash by comparing paths against the
 * lists of a TrashGuard. The guard is built in steps: known_user_guard fills the fixed lists, the
 * caller adds its own, and with_final_paths adds the resolved names. trash_refused takes that
 * resolved guard, looks at the folder on disk, then hands both its names to place_refused, which
 * works on paths alone. Every doubt on the way, such as an unreadable status or an unresolvable
 * path, counts as a refusal.
 */
#include "window/wizard/trash_guard.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/cleanup/clean_paths.h"
#include "platform/desktop/known_folders.h"
#include "platform/desktop/trash.h"
#include "platform/fs/folder_identity.h"
#include "platform/fs/mount_point.h"

namespace zephrakon::window {
namespace {

void add_final_paths(std::vector<std::filesystem::path>& list)
{
    // The count is taken before the loop because the loop appends to the same list: added paths
    // aren't resolved again, and indexing stays valid when push_back reallocates.
    const std::size_t given = list.size();
    for (std::size_t index = 0; index < given; ++index) {
        if (auto final_folder = platform::final_path(list[index]))
            list.push_back(std::move(*final_folder));
    }
}

bool overlaps(const std::filesystem::path& folder, const std::filesystem::path& other)
{
    return core::path_within(folder, other) || core::path_within(other, folder);
}

bool any_overlaps(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& list)
{
    // Empty entries are skipped, so an unset folder in a list neither matches nor blocks anything.
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& entry) { return !entry.empty() && overlaps(folder, entry); });
}

// Every Trash by its name: a volume's .Trash or .Trash-$uid, wherever it lies.
bool names_a_trash(const std::filesystem::path& folder)
{
    return std::any_of(folder.begin(), folder.end(), [](const auto& part) {
        // Matches a whole path component: /mnt/d/.Trash-1000/files is caught, while a folder
        // called .Trashes isn't.
        const std::string name = part.string();
        return name == ".Trash" || name.starts_with(".Trash-");
    });
}

bool candidate_refused(const std::filesystem::path& candidate, const TrashGuard& guard)
{
    if (!candidate.is_absolute() || core::clean_compare_key(candidate) == "/")
        return true;
    // This test runs one way only, unlike the overlap tests below: with /home/u in the list, /home
    // is refused because it holds the entry, but /home/u/shop passes here.
    const bool holds_protected =
        std::any_of(guard.must_not_contain.begin(), guard.must_not_contain.end(),
                    [&](const auto& entry) { return !entry.empty() && core::path_within(entry, candidate); });
    return holds_protected || any_overlaps(candidate, guard.system_folders) ||
        any_overlaps(candidate, guard.data_folders) || any_overlaps(candidate, guard.trash_folders) ||
        names_a_trash(candidate) || any_overlaps(candidate, guard.project_folders);
}

}  // namespace

std::vector<std::filesystem::path> system_folder_list()
{
    std::vector<std::filesystem::path> folders;
    for (const char* folder : {"/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64", "/libx32", "/proc", "/run",
                               "/sbin", "/sys", "/usr"})
        folders.emplace_back(folder);
    // An unset or relative HOME adds nothing, and the XDG variables below follow the same rule.
    // They are added beside the HOME defaults, not in place of them.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        for (const char* folder : {".config", ".local", ".cache"})
            folders.push_back(std::filesystem::path(home) / folder);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        if (const char* folder = std::getenv(variable); folder != nullptr && folder[0] == '/')
            folders.emplace_back(folder);
    return folders;
}

TrashGuard known_user_guard()
{
    TrashGuard guard;
    guard.must_not_contain = platform::user_folders();
    for (const char* top : {"/", "/home", "/root", "/var", "/opt", "/srv"})
        guard.must_not_contain.emplace_back(top);
    guard.system_folders = system_folder_list();
    if (const auto data_home = platform::data_home_folder())
        guard.trash_folders.push_back(*data_home / "Trash");
    return guard;
}

TrashGuard with_final_paths(const TrashGuard& guard)
{
    TrashGuard resolved = guard;
    add_final_paths(resolved.must_not_contain);
    add_final_paths(resolved.data_folders);
    add_final_paths(resolved.project_folders);
    add_final_paths(resolved.trash_folders);
    return resolved;
}

bool trash_refused(const std::filesystem::path& folder, const TrashGuard& resolved)
{
    std::error_code error;
    // symlink_status doesn't follow a link, so a link to a directory has the type symlink and is
    // refused here.
    const auto status = std::filesystem::symlink_status(folder, error);
    if (error || status.type() != std::filesystem::file_type::directory)
        return true;
    const auto final_folder = platform::final_path(folder);
    if (!final_folder)
        return true;
    // A mount's top can't be renamed away, and its Trash would lie inside it.
    const auto mount = platform::is_mount_point(*final_folder);
    // An empty optional means the mount question got no answer, which refuses just as a yes does.
    if (!mount || *mount)
        return true;
    return place_refused(*final_folder, folder, resolved);
}

bool place_refused(const std::filesystem::path& final_folder, const std::filesystem::path& given,
                   const TrashGuard& resolved)
{
    if (candidate_refused(final_folder, resolved))
        return true;
    // An empty given path skips the second test, leaving the final path alone to decide.
    return !given.empty() && candidate_refused(given, resolved);
}

}  // namespace zephrakon::window
