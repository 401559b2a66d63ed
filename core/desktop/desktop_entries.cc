/*
 * Builds the folder lists for finding programs and desktop entries from environment variables,
 * searches a folder list for an executable, and reads the program out of a desktop entry's text.
 * The lists keep the order of their variables, and find_program stops at its first match, so
 * earlier folders win. Nothing is cached: a new search reads the environment again.
 */
#include "core/desktop/desktop_entries.h"

#include "core/runtimes/runtime_layout.h"
#include "core/settings/data_folder.h"
#include "core/system/environment_variable.h"

namespace zephrakon::core {

namespace fs = std::filesystem;

namespace {

// The absolute folders of a ':'-separated list; relative ones are never searched.
std::vector<fs::path> absolute_folders(const std::string& list)
{
    // For example, "/a:b::/c" gives /a and /c: "b" is relative and the piece between the two
    // colons is empty.
    std::vector<fs::path> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto end = list.find(':', start);
        const auto folder = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && folder.front() == '/')
            folders.emplace_back(folder);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return folders;
}

}  // namespace

std::optional<fs::path> user_data_home()
{
    if (auto data_home = env_absolute_path("XDG_DATA_HOME"))
        return data_home;
    if (auto home = env_absolute_path("HOME"))
        return *home / ".local" / "share";
    return std::nullopt;
}

ProgramSearch program_search_from_environment()
{
    ProgramSearch search;
    search.program_folders = absolute_folders(get_env_utf8("PATH").value_or("/usr/local/bin:/usr/bin:/bin"));
    // The user's folder goes in before the system's, so a caller that takes the first match
    // prefers the user's own entry.
    if (auto data_home = user_data_home())
        search.application_folders.push_back(*data_home / "applications");
    std::string data_dirs = get_env_utf8("XDG_DATA_DIRS").value_or("");
    // A variable that is set but empty counts as unset and gets the default too.
    if (data_dirs.empty())
        data_dirs = "/usr/local/share:/usr/share";
    for (const auto& folder : absolute_folders(data_dirs))
        search.application_folders.push_back(folder / "applications");
    return search;
}

std::optional<fs::path> find_program(const std::vector<fs::path>& folders, std::string_view name)
{
    for (const auto& folder : folders) {
        fs::path candidate = folder / name;
        if (runtime_layout::is_executable_file_path(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::string desktop_entry_program(std::string_view entry)
{
    bool in_entry = false;
    std::size_t at = 0;
    while (at < entry.size()) {
        auto end = entry.find('\n', at);
        auto line = entry.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? entry.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('[')) {
            // Any other group header switches this off again, so an Exec= line of another group
            // isn't taken for the entry's own.
            in_entry = line == "[Desktop Entry]";
            continue;
        }
        if (!in_entry || !line.starts_with("Exec="))
            continue;
        auto command = line.substr(5);
        while (!command.empty() && command.front() == ' ')
            command.remove_prefix(1);
        if (command.starts_with('"')) {
            auto close = command.find('"', 1);
            // The closing quote's index less one is the length between the quotes: in "/opt/a b/x"
            // it stands at 11, which gives the 10 characters of /opt/a b/x. Without a closing
            // quote the rest of the line is taken.
            return std::string(command.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        }
        // With no space in the command, find gives npos and substr returns all of it.
        return std::string(command.substr(0, command.find(' ')));
    }
    return {};
}

}  // namespace zephrakon::core
