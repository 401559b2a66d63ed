#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "core/settings/app_config.h"

// config.json in the data folder: the projects, the projects folder and the other subsystems'
// sections. A load followed by a save keeps every member this code doesn't interpret, top-level
// and per project. Stateless; the service serialises read-change-save under its registry lock,
// other programs only read, relying on the atomic replacement.
namespace zephrakon::core {

// The longest config.json that is read.
inline constexpr std::size_t MaxConfigBytes = 1048576;

[[nodiscard]] std::filesystem::path config_path(const std::filesystem::path& data_folder);

// The checked content of the file; a missing file is the empty configuration. Refused at the
// first fault, the message naming the file: "can't read <file>", "<file> is not valid JSON",
// "<file>: projects_dir must be a path", "<file>: projects_dir must be a full path",
// "<file>: projects must be a list of at most 500", "<file>: projects[i]..." (the entry's fault)
// or "<file>: the name <name> is used twice".
[[nodiscard]] base::Result<AppConfig> load_config(const std::filesystem::path& file);

// Writes the whole configuration atomically: keys sorted, a 2-space indent, UTF-8 unescaped (an
// ill-formed sequence becomes U+FFFD) and a final line feed. Refused with the writer's message; the
// old file then stays as it was.
[[nodiscard]] base::Result<void> save_config(const std::filesystem::path& file, const AppConfig& config);

// The projects folder when the settings name none: $HOME/Zephrakon/projects, when HOME is an
// absolute path. Nothing is created or checked on the disk.
[[nodiscard]] std::optional<std::filesystem::path> default_projects_dir();

}  // namespace zephrakon::core
