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
    choice.in_use = settings.projects_dir ? settings.projects_dir : choice.default_folder;
    choice.custom = settings.projects_dir.has_value();
    return choice;
}

std::optional<std::filesystem::path> check_projects_folder(const std::filesystem::path& folder, std::string& error)
{
    // "//name" may mean a network path on some systems; local folders never need it.
    const std::string text = folder.string();
    if (text.rfind("//", 0) == 0 || !folder.is_absolute()) {
        error = path_to_utf8(folder) + " is on a network share; Zephrakon projects must be on a local drive";
        return std::nullopt;
    }
    std::filesystem::path current = folder.lexically_normal();
    std::error_code status_error;
    if (std::filesystem::exists(current, status_error))
        return check_project_folder(current, error);
    std::vector<std::filesystem::path> missing;
    while (current.has_relative_path() && !std::filesystem::exists(current, status_error)) {
        if (current.has_filename())
            missing.push_back(current.filename());
        current = current.parent_path();
    }
    if (!std::filesystem::exists(current, status_error)) {
        error = "there's no folder " + path_to_utf8(current);
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(current, status_error)) {
        error = path_to_utf8(current) + " is a file, not a folder";
        return std::nullopt;
    }
    auto result = check_project_folder(current, error);
    if (!result)
        return std::nullopt;
    for (auto name = missing.rbegin(); name != missing.rend(); ++name)
        *result /= *name;
    return result;
}

ProjectsFolder::ProjectsFolder(ConfigStore& config)
    : config_(config)
{
}

std::optional<ProjectsFolderChoice> ProjectsFolder::choice(Refusal& refusal)
{
    const auto settings = config_.read(refusal);
    if (!settings)
        return std::nullopt;
    return projects_folder_choice(*settings);
}

std::optional<ProjectsFolderChoice> ProjectsFolder::choose(const std::optional<std::filesystem::path>& folder,
                                                           Refusal& refusal)
{
    std::optional<std::filesystem::path> chosen;
    if (folder) {
        if (!folder->is_absolute()) {
            refusal = {std::string(protocol::codes::BadParams), "the projects folder must be a full path"};
            return std::nullopt;
        }
        std::string error;
        chosen = check_projects_folder(*folder, error);
        if (!chosen) {
            refusal = {std::string(protocol::codes::BadFolder), error};
            return std::nullopt;
        }
        if (const auto clash = data_folder_clash(*chosen, config_.data_folder(), "the projects folder")) {
            refusal = {std::string(protocol::codes::BadFolder), *clash};
            return std::nullopt;
        }
        // Choosing the default folder is no choice at all. Keys compare byte for byte: on Linux
        // a folder that differs only in letter case is another folder.
        if (const auto default_folder = default_projects_dir()) {
            std::string default_error;
            const auto checked_default = check_projects_folder(*default_folder, default_error);
            if (path_key(*default_folder) == path_key(*chosen) ||
                (checked_default && path_key(*checked_default) == path_key(*chosen)))
                chosen.reset();
        }
    }
    const auto saved = config_.edit(
        [&](AppConfig& settings, Refusal&) {
            settings.projects_dir = chosen;
            return true;
        },
        refusal);
    if (!saved)
        return std::nullopt;
    return projects_folder_choice(*saved);
}

}  // namespace zephrakon::service
