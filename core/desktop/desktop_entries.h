#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the desktop keeps programs and their application entries, and what an entry starts. Read
// by the window program (code editors) and the CMS editor's detection.
namespace zephrakon::core {

struct ProgramSearch {
    std::vector<std::filesystem::path> program_folders;      // PATH's absolute folders, in order
    std::vector<std::filesystem::path> application_folders;  // the user's applications folder, then the system's
};

// $XDG_DATA_HOME (else ~/.local/share), when absolute.
[[nodiscard]] std::optional<std::filesystem::path> user_data_home();

// PATH (default /usr/local/bin:/usr/bin:/bin), then user_data_home()/applications and each
// $XDG_DATA_DIRS folder (default /usr/local/share:/usr/share) + /applications.
[[nodiscard]] ProgramSearch program_search_from_environment();

// The first executable regular file of that name in the folders.
[[nodiscard]] std::optional<std::filesystem::path> find_program(const std::vector<std::filesystem::path>& folders,
                                                                std::string_view name);

// The program of a desktop entry's Exec= line in its [Desktop Entry] group: the first word,
// unquoted; empty when there is none.
[[nodiscard]] std::string desktop_entry_program(std::string_view entry);

}  // namespace zephrakon::core
