/*
 * Works out where new projects go and stores the user's choice of that folder. A chosen folder is
 * first brought into its checked form, then compared with the data folder and the default folder,
 * and only then written through the config store. The stored setting is empty when the default
 * applies, so the answer is worked out from the settings each time.
 */
#include "service/projects/projects_folder.h"

#include <system_error>
#include <vector>

#include "core/encodings/text_paths.h"
#include "core/projects/project_folder.h"
#include "core/protocol/registry_codes.h"
#include "core/settings/config_file.h"
#include "service/projects/folder_keys.h"

namespace zephrakon::service {
using namespace core;

ProjectsFolderChoice projects_folder_choice(const AppConfig& settings)
{
    ProjectsFolderChoice choice;
    choice.default_folder = default_projects_dir();
    // Only a missing setting falls back to the default, and in_use stays empty when there is no
    // default either.
    choice.in_use = settings.projects_dir ? settings.projects_dir : choice.default_folder;
    choice.custom = settings.projects_dir.has_value();
    return choice;
}

base::Result<std::filesystem::path> check_projects_folder(const std::filesystem::path& folder)
{
    // "//name" may mean a network path on some systems; local folders never need it.
    const std::string text = folder.string();
    if (text.rfind("//", 0) == 0 || !folder.is_absolute())
        return base::failed(path_to_utf8(folder) +
                            " is on a network share; Zephrakon projects must be on a local drive");
    std::filesystem::path current = folder.lexically_normal();
    // The error_code overloads don't throw; a path that can't be examined counts as not existing.
    std::error_code status_error;
    std::vector<std::filesystem::path> missing;
    if (!std::filesystem::exists(current, status_error)) {
        // Climbs to the nearest existing folder and collects the missing names, deepest first. For
        // /home/u/new/a with only /home/u present, missing becomes a, new. The climb ends at the
        // root, which has no relative path left.
        while (current.has_relative_path() && !std::filesystem::exists(current, status_error)) {
            // A path with a trailing slash has no filename; parent_path then only drops the slash,
            // so no empty name is collected.
            if (current.has_filename())
                missing.push_back(current.filename());
            current = current.parent_path();
        }
        if (!std::filesystem::exists(current, status_error))
            return base::failed("there's no folder " + path_to_utf8(current));
        if (!std::filesystem::is_directory(current, status_error))
            return base::failed(path_to_utf8(current) + " is a file, not a folder");
    }
    ZEPH_TRY(auto result, check_project_folder(current));
    // Goes backwards because the names were collected from the deepest up: /home/u gets new, then
    // a, which gives /home/u/new/a again.
    for (auto name = missing.rbegin(); name != missing.rend(); ++name)
        result /= *name;
    return result;
}

ProjectsFolder::ProjectsFolder(ConfigStore& config)
    : config_(config)
{
}

base::Result<ProjectsFolderChoice> ProjectsFolder::choice()
{
    ZEPH_TRY(const auto settings, config_.read());
    return projects_folder_choice(settings);
}

base::Result<ProjectsFolderChoice> ProjectsFolder::choose(const std::optional<std::filesystem::path>& folder)
{
    std::optional<std::filesystem::path> chosen;
    if (folder) {
        // Tested here, before check_projects_folder, so that a relative path is refused as
        // BadParams and not as BadFolder.
        if (!folder->is_absolute())
            return base::refused(protocol::codes::BadParams, "the projects folder must be a full path");
        auto checked = check_projects_folder(*folder);
        if (!checked)
            return base::refused(protocol::codes::BadFolder, checked.error());
        chosen = std::move(*checked);
        // Compares the checked form, since that is what would be stored.
        if (const auto clash = data_folder_clash(*chosen, config_.data_folder(), "the projects folder"))
            return base::refused(protocol::codes::BadFolder, *clash);
        // Choosing the default folder is no choice at all. Keys compare byte for byte: on Linux
        // a folder that differs only in letter case is another folder.
        if (const auto default_folder = default_projects_dir()) {
            // The default is compared both as given and in its checked form, because the check can
            // change how a path is written, at least by normalising it. When the default fails its
            // own check, only the plain comparison counts.
            const auto checked_default = check_projects_folder(*default_folder);
            if (path_key(*default_folder) == path_key(*chosen) ||
                (checked_default && path_key(*checked_default) == path_key(*chosen)))
                chosen.reset();
        }
    }
    ZEPH_TRY(const auto saved, config_.edit([&](AppConfig& settings) {
        // An empty chosen clears the stored choice, whether no folder was given or the default one
        // was. Nothing can be refused at this point, as the checks are already done.
        settings.projects_dir = chosen;
        return base::succeeded();
    }));
    // Answers from the settings that edit returned, so custom is false after a return to the
    // default.
    return projects_folder_choice(saved);
}

}  // namespace zephrakon::service
