#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/folder_replies.h"
#include "window/shell/ui_language.h"

// The Folders page's model: the texts the page shows from the folders.get, folders.set and
// folders.clean results as client/ reads them. Pure; any thread.
namespace zephrakon::window {

using FoldersInfo = client::DataFolders;

// One thing a clean-up left in place.
using FolderProblem = client::CleanUpProblem;

[[nodiscard]] std::string clean_result_text(const client::CleanUpResult& result, UiLanguage language);
[[nodiscard]] std::string frees_text(std::uint64_t bytes, bool running, UiLanguage language);
[[nodiscard]] std::string folder_size_text(const FoldersInfo& info, UiLanguage language);
[[nodiscard]] std::string problem_reason_text(const FolderProblem& problem, UiLanguage language);
// At most three, then "and {0} more".
[[nodiscard]] std::string folder_problems_text(const std::vector<FolderProblem>& problems, UiLanguage language);

}  // namespace zephrakon::window
