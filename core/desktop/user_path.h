#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// The user's Path: the shims folder put first for every login. It is a marked block in ~/.profile
// (and ~/.bash_profile or ~/.zprofile when they exist, since those shells then skip ~/.profile)
// plus ~/.config/environment.d/60-zephrakon.conf for the graphical session. A change holds after
// the user logs in again. Single-threaded; every call reads the files anew.
namespace zephrakon::core {

enum class PathEditResult { changed, unchanged };

// A Path text's entries in order; empty pieces (two ':' in a row, a leading or trailing ':') skipped.
[[nodiscard]] std::vector<std::string> split_path_list(std::string_view text);
[[nodiscard]] std::string join_path_list(const std::vector<std::string>& entries);

// What two entries are compared by: trailing '/' removed while more than one character remains.
[[nodiscard]] std::string path_entry_key(std::string_view entry);
[[nodiscard]] bool path_list_contains(std::string_view text, std::string_view folder);
// The text with the folder first (unchanged when it holds the folder already).
[[nodiscard]] std::string path_with_folder(std::string_view text, std::string_view folder);
[[nodiscard]] std::string path_without_folder(std::string_view text, std::string_view folder);
[[nodiscard]] std::vector<std::string> remove_matching_entries(const std::vector<std::string>& entries,
                                                               std::string_view key);

// Puts the block for `folder` into the profile files and the environment.d file. `unchanged` when
// every file holds it already; refused with "can't read the user's Path", "can't open the user's
// environment settings" or "can't save the user's Path (<reason>)".
[[nodiscard]] base::Result<PathEditResult> add_to_user_path(const std::filesystem::path& folder);

// Takes the blocks and the environment.d file away; `unchanged` when there were none.
[[nodiscard]] base::Result<PathEditResult> remove_from_user_path(const std::filesystem::path& folder);

// True when ~/.profile holds the block for `folder`.
[[nodiscard]] bool is_on_user_path(const std::filesystem::path& folder);

// The first executable regular file named `name` along the folders of `search_text`.
[[nodiscard]] std::optional<std::filesystem::path> find_on_path(std::string_view name, std::string_view search_text);

}  // namespace zephrakon::core
