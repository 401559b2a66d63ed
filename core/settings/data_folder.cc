#include "core/settings/data_folder.h"

#include <cstdlib>

#include "core/encodings/text_paths.h"

namespace zephrakon::core {

std::string_view platform_tag()
{
    return "linux-x64";
}

std::optional<std::filesystem::path> env_absolute_path(const char* name)
{
    const char* value = std::getenv(name);
    // A relative value is ignored whatever its bytes, so only a full path is read as UTF-8.
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return utf8_to_path(value);
}

std::optional<std::filesystem::path> locate_data_folder()
{
    if (auto explicit_folder = env_absolute_path("ZEPHRAKON_DATA_DIR"))
        return explicit_folder;
    if (auto data_home = env_absolute_path("XDG_DATA_HOME"))
        return *data_home / "zephrakon";
    if (auto home = env_absolute_path("HOME"))
        return *home / ".local" / "share" / "zephrakon";
    return std::nullopt;
}

std::filesystem::path downloads_dir(const std::filesystem::path& data_folder)
{
    return data_folder / "downloads";
}

std::filesystem::path templates_dir(const std::filesystem::path& data_folder)
{
    return data_folder / "templates";
}

std::filesystem::path runtimes_dir(const std::filesystem::path& data_folder)
{
    return data_folder / "runtimes";
}

std::filesystem::path updates_dir(const std::filesystem::path& data_folder)
{
    return data_folder / "updates";
}

std::filesystem::path shims_dir(const std::filesystem::path& data_folder)
{
    return data_folder / "shims";
}

std::filesystem::path manifest_path(const std::filesystem::path& data_folder)
{
    return data_folder / "state" / "manifest.json";
}

std::filesystem::path manifest_sig_path(const std::filesystem::path& data_folder)
{
    return data_folder / "state" / "manifest.json.sig";
}

std::filesystem::path manifest_state_path(const std::filesystem::path& data_folder)
{
    return data_folder / "state" / "manifest-state.json";
}

std::filesystem::path process_groups_path(const std::filesystem::path& data_folder)
{
    return data_folder / "state" / "process-groups";
}

}  // namespace zephrakon::core
