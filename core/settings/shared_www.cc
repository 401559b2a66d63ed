/*
 * Lists the www folders that may belong to the shared sites: first the one the settings name, then
 * the default beside the projects folder.
 */
#include "core/settings/shared_www.h"

#include "base/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "core/settings/config_file.h"

namespace zephrakon::core {

namespace keys = protocol::keys;

std::optional<std::filesystem::path> default_www_dir()
{
    const auto projects = default_projects_dir();
    if (!projects)
        return std::nullopt;
    return projects->parent_path() / "www";
}

std::vector<std::filesystem::path> named_www_dirs(const AppConfig& config)
{
    std::vector<std::filesystem::path> folders;
    const nlohmann::json* shared = base::object_member(config.other, keys::Shared);
    const std::string text = shared != nullptr ? base::text_or_empty(*shared, keys::Dir) : std::string();
    // Unusable text is skipped without an error, so the default below is still returned.
    if (!text.empty() && is_valid_utf8(text))
        folders.push_back(utf8_to_path(text));
    // Nothing removes duplicates: settings that name the default folder yield it twice.
    if (auto fallback = default_www_dir())
        folders.push_back(std::move(*fallback));
    return folders;
}

}  // namespace zephrakon::core
