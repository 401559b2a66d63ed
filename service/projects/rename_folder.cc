/*
 * Renames a project's folder on disk and has the caller's commit record the new path.
 * move_project_folder first runs check_rename_folder, which only reads, then looks at the target,
 * moves the folder and commits. The commit comes last because it is given the path the folder has
 * after the move; when it refuses, the folder is moved back. The check's refusals all carry the
 * BadFolder code, while a taken target and a folder in use have their own.
 */
#include "service/projects/rename_folder.h"

#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/projects/project_folder.h"
#include "core/protocol/registry_codes.h"
#include "core/settings/config_file.h"
#include "platform/fs/files.h"
#include "platform/fs/folder_identity.h"
#include "platform/fs/mount_point.h"
#include "service/projects/folder_keys.h"
#include "service/projects/known_folders.h"
#include "service/projects/shared_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The first try isn't a retry: at most 31 moves with 30 waits of 100 ms between them.
constexpr int MoveRetries = 30;
constexpr auto MoveRetryWait = std::chrono::milliseconds(100);

base::Refusal bad_folder(std::string message)
{
    return {std::string(protocol::codes::BadFolder), std::move(message)};
}

base::Refusal reason(const std::filesystem::path& folder, const std::string& why)
{
    return bad_folder(path_to_utf8(folder) + " " + why + ", so Zephrakon doesn't rename it");
}

// A folder of a Trash can: $topdir/.Trash, $topdir/.Trash-<uid>, or anything below them.
// ($XDG_DATA_HOME/Trash lies inside ~/.local, which is refused on its own.)
bool in_trash(const std::filesystem::path& folder)
{
    // Whole elements are compared once . and .. are folded away: .Trash-1000 matches at any depth,
    // .Trashed doesn't.
    for (const auto& element : folder.lexically_normal()) {
        const std::string name = element.string();
        if (name == ".Trash" || name.rfind(".Trash-", 0) == 0)
            return true;
    }
    return false;
}

bool exists_kind(const std::error_code& error)
{
    // A rename onto an occupied name may report either error, depending on the system.
    return error == std::errc::file_exists || error == std::errc::directory_not_empty;
}

// The folder itself under another spelling of its name (a file system that ignores case).
bool is_same_folder(const std::filesystem::path& target, const std::filesystem::path& folder)
{
    return platform::same_file(target, folder);
}

}  // namespace

// Returns the first refusal found. Existence and links are settled first, so the comparisons after
// them work on the folder's real path. path_within(a, b) asks whether a lies in b, and equal paths
// count as within.
std::optional<base::Refusal> check_rename_folder(const AppConfig& settings, const Project& project,
                                                 const std::filesystem::path& data_folder)
{
    const std::filesystem::path& folder = project.path;
    std::error_code status_error;
    if (!std::filesystem::is_directory(folder, status_error))
        return bad_folder("there's no folder " + path_to_utf8(folder) + " any more");
    const auto real = check_project_folder(folder);
    if (!real)
        return bad_folder(real.error());
    // Renaming a link moves the link and leaves the folder it leads to where it was. The keys show
    // a path that resolves elsewhere; is_symlink looks at the last element itself.
    if (path_key(*real) != path_key(folder) || std::filesystem::is_symlink(folder, status_error))
        return bad_folder(path_to_utf8(folder) + " is reached through a link (it's really " + path_to_utf8(*real) +
                          "), so Zephrakon doesn't rename it");
    const std::filesystem::path normal = folder.lexically_normal();
    // The new name needs a parent to go into, and "/" is its own parent.
    if (normal == normal.root_path() || !normal.has_parent_path() || normal.parent_path() == normal)
        return bad_folder(path_to_utf8(folder) + " is the top folder, which can't be renamed");

    const KnownFolderLists known = own_known_folders();
    std::vector<std::filesystem::path> own = known.own;
    if (settings.projects_dir)
        own.push_back(*settings.projects_dir);
    else if (const auto projects_dir = default_projects_dir())
        own.push_back(*projects_dir);
    if (const auto shared = read_shared_settings(settings)) {
        if (const auto www = shared_www_dir(*shared))
            own.push_back(*www);
    }
    // Own folders may hold projects, so only a folder that equals or contains one is refused. For
    // an entry /home/u/projects, the folder /home/u/projects/shop passes, while /home/u/projects
    // and /home/u don't.
    for (const auto& other : own) {
        if (!path_within(other, folder))
            continue;
        if (path_key(other) == path_key(folder))
            return reason(folder, "is one of your own folders");
        return reason(folder, "holds " + path_to_utf8(other));
    }

    // System folders refuse both ways: neither a folder around one nor a folder inside one may
    // move. The data folder joins them under its given path and its checked path, as the two can
    // differ.
    std::vector<std::filesystem::path> system = known.system;
    system.push_back(data_folder);
    if (const auto real_data = check_project_folder(data_folder))
        system.push_back(*real_data);
    for (const auto& other : system) {
        if (path_within(other, folder))
            return reason(folder, "holds " + path_to_utf8(other));
        if (path_within(folder, other))
            return reason(folder, "is inside " + path_to_utf8(other));
    }
    // Only a folder that equals or holds a top is refused; one below it may move.
    for (const auto& top : known.tops) {
        if (path_within(top, folder))
            return reason(folder, "holds " + path_to_utf8(top));
    }
    if (const auto mount = platform::is_mount_point(folder); mount && *mount)
        return reason(folder, "is a mount point");
    if (in_trash(folder))
        return reason(folder, "is in a Trash folder");

    // The commit receives only this project's new folder, so another project's folder moved along
    // with it would no longer be at its stored path. Two projects with the same folder are refused
    // by the first test.
    for (const auto& other : settings.projects) {
        if (other.name == project.name)
            continue;
        if (path_within(other.path, folder))
            return reason(folder, "holds " + other.name + "'s folder too");
        if (path_within(folder, other.path))
            return reason(folder, "is inside " + other.name + "'s folder");
    }
    return std::nullopt;
}

base::Result<std::filesystem::path> move_project_folder(const AppConfig& settings, const Project& project,
                                                        std::string_view new_name,
                                                        const std::filesystem::path& data_folder,
                                                        const RenameCommit& commit)
{
    if (auto refusal = check_rename_folder(settings, project, data_folder))
        return std::move(*refusal);
    const std::filesystem::path old_folder = project.path.lexically_normal();
    // Nothing has to move, but the commit still runs. Names are compared byte for byte, so going
    // from Shop to shop continues to the move.
    if (path_to_utf8(old_folder.filename()) == new_name) {
        ZEPH_TRY_VOID(commit(project.path));
        return project.path;
    }
    const std::filesystem::path target = old_folder.parent_path() / utf8_to_path(new_name);
    const std::string target_text = path_to_utf8(target);
    const auto folder_exists = [&] {
        return base::refused(protocol::codes::FolderExists, "there's already a folder " + target_text);
    };
    // Linux names are case-sensitive, so a change of letter case alone names another folder, which
    // is checked like any other; only on a file system that ignores case is it the folder itself.
    std::error_code status_error;
    // Links aren't followed, so a dangling link counts as taken too.
    const auto target_status = std::filesystem::symlink_status(target, status_error);
    const bool target_taken = std::filesystem::exists(target_status) || std::filesystem::is_symlink(target_status);
    if (target_taken && !is_same_folder(target, old_folder))
        return folder_exists();

    // Something may take the target after the look above, so the move itself has the last word.
    // That case ends the loop at once, even on the last attempt; other failures are retried
    // because their cause may pass.
    for (int attempt = 0;; ++attempt) {
        auto moved = platform::move_without_replace(old_folder, target);
        if (moved)
            break;
        if (exists_kind(moved.refusal().cause))
            return folder_exists();
        if (attempt == MoveRetries)
            return base::refused(protocol::codes::FolderInUse,
                                 path_to_utf8(old_folder) + " can't be renamed: " + moved.error() +
                                     ". Close editors and terminals that use it, then try again");
        const auto deadline = std::chrono::steady_clock::now() + MoveRetryWait;
        while (std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_until(deadline);
    }

    // The folder has already moved, so a failed check can't stop the rename: target is then used
    // as it stands. Otherwise the checked path is the one committed.
    auto checked = check_project_folder(target);
    const std::filesystem::path new_folder = checked ? std::move(*checked) : target;
    auto saved = commit(new_folder);
    if (saved)
        return new_folder;
    // The caller gets the commit's refusal with its code unchanged; a failed move back only adds
    // to the message. The move back is tried once and doesn't replace anything that took the old
    // name meanwhile.
    base::Refusal refusal = std::move(saved).refusal();
    if (auto back = platform::move_without_replace(new_folder, old_folder); !back)
        refusal.message +=
            ". The folder couldn't be renamed back (" + back.error() + "): it's now " + path_to_utf8(new_folder);
    return refusal;
}

}  // namespace zephrakon::service
