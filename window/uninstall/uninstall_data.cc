/*
 * Decides which items of the data folder a removal covers: a fixed list of runtime items, and the
 * database folders recognised by their name. Collecting the paths and checking a single path share
 * that list and that name test, so both draw the same line. The choice items carry the bits that
 * from_bits turns back into ticks.
 */
#include "window/uninstall/uninstall_data.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "core/settings/data_folder.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

constexpr std::string_view DatabasePrefix = "mariadb-";

bool is_database_name(const std::string& name)
{
    // Something must follow the prefix: "mariadb-11.4" passes, "mariadb-" alone doesn't.
    return name.size() > DatabasePrefix.size() && name.starts_with(DatabasePrefix);
}

// The runtimes, with the caches and the list that come with them.
std::array<std::filesystem::path, 6> runtime_items(const core::DataFolder& folder)
{
    return {folder.runtimes(),  folder.downloads(), folder.updates(),
            folder.templates(), folder.manifest(),  folder.manifest_signature()};
}

bool exists_no_follow(const std::filesystem::path& path)
{
    // The link itself is looked at, not its target, so a dangling link still counts as existing. A
    // status that can't be read counts as missing.
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

std::vector<std::filesystem::path> database_folders(const std::filesystem::path& data_folder)
{
    const auto folder = core::DataFolder(data_folder).database_homes();
    std::error_code error;
    std::vector<std::filesystem::path> found;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
        return found;
    // The error_code forms keep a failing read from throwing; the walk then ends and the folders
    // found so far are kept.
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        if (is_database_name(entry->path().filename().string()))
            found.push_back(entry->path());
    // Directory iteration has no fixed order. The sort is by text, so "mariadb-10.11" comes before
    // "mariadb-9.0".
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

UninstallTicks UninstallTicks::from_bits(std::uint32_t bits)
{
    // For example, 5 is 1 + 4: runtimes and projects folder ticked, databases not.
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

std::vector<UninstallChoiceItem> uninstall_choice_items(UiLanguage language, const std::string& projects_folder,
                                                        const std::optional<std::string>& runtimes_size,
                                                        const std::optional<std::string>& databases_size,
                                                        UninstallTicks ticks)
{
    // The numbers 1, 2 and 4 must stay in step with from_bits, which reads the user's ticks back
    // from them.
    std::vector<UninstallChoiceItem> items{
        {1, std::string(ui_text(language, UiTextId::downloaded_runtimes_caches)),
         ui_text_format(language, UiTextId::php_mariadb_node_js_python, {runtimes_size.value_or("…")}),
         ticks.runtimes_and_caches},
        {2, std::string(ui_text(language, UiTextId::databases)),
         ui_text_format(language, UiTextId::every_projects_database_cant_undone, {databases_size.value_or("…")}),
         ticks.databases},
    };
    if (!projects_folder.empty())
        items.push_back({4, std::string(ui_text(language, UiTextId::removal_projects_folder)),
                         ui_text_format(language, UiTextId::projects_folder_moved_to_trash, {projects_folder}),
                         ticks.projects_folder});
    return items;
}

std::vector<std::filesystem::path> uninstall_data_paths(const std::filesystem::path& data_folder,
                                                        bool runtimes_and_caches, bool databases)
{
    std::vector<std::filesystem::path> paths;
    if (runtimes_and_caches)
        for (const std::filesystem::path& item : runtime_items(core::DataFolder(data_folder)))
            if (exists_no_follow(item))
                paths.push_back(item);
    if (databases)
        for (auto& folder : database_folders(data_folder))
            paths.push_back(std::move(folder));
    return paths;
}

bool is_program_data_path(const std::filesystem::path& data_folder, const std::filesystem::path& path)
{
    // Both sides are normalised first, so "runtimes/../downloads" compares as "downloads". This
    // works on the text alone: links aren't resolved and the path needn't exist.
    const auto normal = path.lexically_normal();
    const core::DataFolder folder(data_folder.lexically_normal());
    for (const std::filesystem::path& item : runtime_items(folder))
        if (normal == item.lexically_normal())
            return true;
    // Only a direct child of the databases folder matches; that folder itself, or a file inside
    // "mariadb-11.4", doesn't.
    return normal.parent_path() == folder.database_homes().lexically_normal() &&
        is_database_name(normal.filename().string());
}

}  // namespace zephrakon::window
