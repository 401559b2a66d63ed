#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "window/shell/ui_language.h"

// The Folders page's model: the folders.get, folders.set and folders.clean results read into one
// record, what a clean-up left in place, and the texts the page shows from them. Pure; any thread.
namespace zephrakon::window {

struct FoldersInfo {
    std::string projects_dir;
    std::string default_projects_dir;
    bool custom = false;  // projects_dir was chosen by the user
    std::string data_dir;
    std::uint64_t data_bytes = 0;
    bool data_complete = true;  // false: counting stopped early, data_bytes is a lower bound
    std::uint64_t logs_bytes = 0;
    std::uint64_t leftovers_bytes = 0;
    bool installing = false;  // a download or a new project runs, so leftovers stay
    friend bool operator==(const FoldersInfo&, const FoldersInfo&) = default;
};

// One thing a clean-up left in place.
struct FolderProblem {
    std::string path;
    std::string why;     // "in_use", "link", "hard_link", "protected", "unreadable", "not_allowed", ...
    std::string reason;  // the service's English text
    std::string inside;  // for "protected": "project:<name>", "projects" or "www"
    friend bool operator==(const FolderProblem&, const FolderProblem&) = default;
};

// A record only when the result is an object with "data_dir" as a text.
[[nodiscard]] std::optional<FoldersInfo> read_folders_page_reply(const nlohmann::json& result);
// Merges what the result holds; "freed" without "data_dir" takes the freed bytes off data_bytes.
void read_folders_reply(FoldersInfo& info, const nlohmann::json& result);
[[nodiscard]] std::vector<FolderProblem> read_folder_problems(const nlohmann::json& result);

[[nodiscard]] std::string clean_result_text(const nlohmann::json& result, UiLanguage language);
[[nodiscard]] std::string frees_text(std::uint64_t bytes, bool running, UiLanguage language);
[[nodiscard]] std::string folder_size_text(const FoldersInfo& info, UiLanguage language);
[[nodiscard]] std::string problem_reason_text(const FolderProblem& problem, UiLanguage language);
// At most three, then "and {0} more".
[[nodiscard]] std::string folder_problems_text(const std::vector<FolderProblem>& problems, UiLanguage language);

}  // namespace zephrakon::window
