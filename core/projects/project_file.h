#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/result/result.h"

// Where a project's zephrakon.json is found, how it is read, and how the system rewrites it. The
// file belongs to the user: edits go through a change of its text and one atomic replacement.
namespace zephrakon::core {

// The largest zephrakon.json that is read (a file of exactly this size is).
inline constexpr std::size_t ProjectFileLimit = 65536;

// The zephrakon.json that governs the folder: the folder's own or the nearest one above it, up to
// and including the root. A candidate that isn't a regular file (links followed) is passed over, and
// so is one that another user owns or can write, or that lies in a folder another user owns or can
// write (such as /tmp): those files would choose the PHP settings and the programs that run. No
// value when there is none; failures to read a status mean "not here". Reads the file system only.
[[nodiscard]] std::optional<std::filesystem::path> find_project_file(const std::filesystem::path& folder);

// A change of the file's text: the new text, or the refusal that says why not.
using ProjectFileChange = std::function<base::Result<std::string>(const std::string& text)>;

// Reads `<project folder>/zephrakon.json` (missing means the empty text), applies the change and
// writes the result atomically. Refused with one message when the file isn't a plain file ("a link is
// never followed"), can't be read or is larger than 64 KB, the change refuses, or the write fails;
// the file is then unchanged.
[[nodiscard]] base::Result<void> edit_project_file(const std::filesystem::path& project_folder,
                                                   const ProjectFileChange& change);

}  // namespace zephrakon::core
