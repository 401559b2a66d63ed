#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "core/desktop/desktop_entries.h"

// The ZephCMS Studio editor, an application of its own that the system doesn't install: whether a
// folder is a ZephCMS project, where the editor is, and its start on a project folder. Nothing
// here talks to the service.
namespace zephrakon::client {

// A composer.json (at most 1 MiB) that names the package tollvane/zephcms, or requires
// tollvane/zephcms-core (under require or require-dev). Any problem with the file gives false.
[[nodiscard]] bool is_cms_project(const std::filesystem::path& folder);

// The editor's program: the absolute program of the first zephcms-studio.desktop in the
// application folders (the user's before the system's) that names an existing regular file (not a
// link), else zephcms-studio in the program folders. Nothing when neither is there.
[[nodiscard]] std::optional<std::filesystem::path> find_cms_studio(const core::ProgramSearch& search);

// Starts the editor detached with "--open" and the folder; start_exe's refusal otherwise.
[[nodiscard]] base::Result<void> open_in_cms_studio(const std::filesystem::path& program,
                                                    const std::filesystem::path& folder);

}  // namespace zephrakon::client
