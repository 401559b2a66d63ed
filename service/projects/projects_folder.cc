#include "service/projects/projects_folder.h"

#include <mutex>
#include <system_error>
#include <vector>

#include "core/config_file.h"
#include "core/encodings/text_paths.h"
#include "core/projects/project_folder.h"
#include "core/protocol/registry_codes.h"
#include "core/protocol/registry_keys.h"
#include "service/projects/folder_keys.h"
#include "service/projects/project_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::registry_keys;

nlohmann::json folder_or_null(const std::optional<std::filesystem::path>& folder)
{
    return folder ? nlohmann::json(path_to_utf8(*folder)) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json projects_dir_json(const AppConfig& settings)
{
    const auto default_folder = default_projects_dir();
    nlohmann::json description = nlohmann::json::object();
    description[keys::kProjectsDir] = folder_or_null(settings.projects_dir ? settings.projects_dir : default_folder);
    description[keys::kDefaultProjectsDir] = folder_or_null(default_folder);
    description[keys::kCustom] = settings.projects_dir.has_value();
    return description;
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

std::optional<nlohmann::json> ProjectService::projects_dir_json(ServiceRefusal& refusal)
{
    const auto settings = read_settings_locked(refusal);
    if (!settings)
        return std::nullopt;
    return service::projects_dir_json(*settings);
}

std::optional<nlohmann::json> ProjectService::folders_set(const std::optional<std::filesystem::path>& folder,
                                                          ServiceRefusal& refusal)
{
    std::optional<std::filesystem::path> chosen;
    if (folder) {
        if (!folder->is_absolute()) {
            refusal = {std::string(protocol::kBadParamsCode), "the projects folder must be a full path"};
            return std::nullopt;
        }
        std::string error;
        chosen = check_projects_folder(*folder, error);
        if (!chosen) {
            refusal = {std::string(protocol::kBadFolderCode), error};
            return std::nullopt;
        }
        if (const auto clash = data_folder_clash(*chosen, data_folder_, "the projects folder")) {
            refusal = {std::string(protocol::kBadFolderCode), *clash};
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
    const auto saved = edit_config(
        [&](AppConfig& settings, ServiceRefusal&) {
            settings.projects_dir = chosen;
            return true;
        },
        refusal);
    if (!saved)
        return std::nullopt;
    return service::projects_dir_json(*saved);
}

}  // namespace zephrakon::service
