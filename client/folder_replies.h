#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What the window reads of the folders replies: where projects are made and how big the data
// folder is (folders.get, folders.set), and what a clean-up freed and left (folders.clean).
// Reading never fails: a missing or mistyped member keeps its default.
namespace zephrakon::client {

struct DataFolders {
    std::string projects_dir;
    std::string default_projects_dir;
    bool custom = false;  // projects_dir was chosen by the user
    std::string data_dir;
    std::uint64_t data_bytes = 0;
    bool data_complete = true;  // false: counting stopped early, data_bytes is a lower bound
    std::uint64_t logs_bytes = 0;
    std::uint64_t leftovers_bytes = 0;
    bool installing = false;  // a download or a new project runs, so leftovers stay
    friend bool operator==(const DataFolders&, const DataFolders&) = default;
};

// A record only when the result is an object with "data_dir" as a text.
[[nodiscard]] std::optional<DataFolders> read_data_folders(const nlohmann::json& result);
// Merges what the result holds into `folders`; "freed" without "data_dir" takes the freed bytes
// off data_bytes.
void merge_data_folders(DataFolders& folders, const nlohmann::json& result);

// One thing a clean-up left in place.
struct CleanUpProblem {
    std::string path;    // never empty in a read record
    std::string why;     // "in_use", "link", "hard_link", "protected", "unreadable", "not_allowed", ...
    std::string reason;  // the service's English text
    std::string inside;  // for "protected": "project:<name>", "projects" or "www"
    friend bool operator==(const CleanUpProblem&, const CleanUpProblem&) = default;
};

struct CleanUpResult {
    std::uint64_t freed = 0;
    std::uint64_t skipped = 0;  // files left because they were in use
    std::vector<CleanUpProblem> problems;
};

[[nodiscard]] CleanUpResult read_clean_up_result(const nlohmann::json& result);

}  // namespace zephrakon::client
