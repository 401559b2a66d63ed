#include "core/projects/project_file_edits.h"
#include "core/projects/project_list.h"
#include "core/protocol/registry_codes.h"
#include "service/projects/php_settings_service.h"
#include "service/projects/project_entries.h"

// One project's own PHP changes, kept in its zephrakon.json.
namespace zephrakon::service {
using namespace core;

bool PhpSettingsService::read_project_changes(ServiceRefusal& refusal, const nlohmann::json& value,
                                              std::string_view part,
                                              std::map<std::string, std::optional<std::string>>& changes)
{
    if (value.is_null())
        return true;
    if (!value.is_object()) {
        refusal = {std::string(protocol::codes::BadParams), std::string(part) + " must be an object"};
        return false;
    }
    for (const auto& [name, member] : value.items()) {
        if (member.is_null()) {
            changes[name] = std::nullopt;
        } else if (member.is_string()) {
            changes[name] = member.get<std::string>();
        } else {
            refusal = {std::string(protocol::codes::BadParams),
                       std::string(part) + " " + name + " is text, or null for the series' setting"};
            return false;
        }
    }
    return true;
}

std::optional<nlohmann::json> PhpSettingsService::change_project(std::string_view name,
                                                                 const nlohmann::json& extensions,
                                                                 const nlohmann::json& ini, ServiceRefusal& refusal)
{
    ExtensionChanges extension_changes;
    PhpIniChanges ini_changes;
    if (!read_project_changes(refusal, extensions, "extensions", extension_changes) ||
        !read_project_changes(refusal, ini, "ini", ini_changes))
        return std::nullopt;
    const auto hold = config_.lock();
    const auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    const Project* project = find_project(settings->projects, name);
    if (!project) {
        refusal = {std::string(protocol::codes::UnknownProject), "there's no project called " + std::string(name)};
        return std::nullopt;
    }
    std::string error;
    if (!set_project_php(project->path, extension_changes, ini_changes, error)) {
        refusal = {std::string(protocol::codes::ConfigRefused), error};
        return std::nullopt;
    }
    return project_entry(*settings, config_.data_folder(), name);
}

}  // namespace zephrakon::service
