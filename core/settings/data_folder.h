#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Where the data folder is and the fixed names the core derives below it. Nothing here touches
// the disk.
namespace zephrakon::core {

// The key under which the runtime list offers files for this platform.
[[nodiscard]] std::string_view platform_tag();

// The environment variable as a path, only when it is set, non-empty and absolute (begins with '/').
// A relative value is ignored whatever its bytes; an absolute one that isn't UTF-8 throws
// std::system_error.
[[nodiscard]] std::optional<std::filesystem::path> env_absolute_path(const char* name);

// The data folder: ZEPHRAKON_DATA_DIR, else $XDG_DATA_HOME/zephrakon, else
// $HOME/.local/share/zephrakon; each only when absolute. No value when none of them is. Each
// program calls this once, at the top of its main, and hands the folder on.
[[nodiscard]] std::optional<std::filesystem::path> locate_data_folder();

[[nodiscard]] std::filesystem::path downloads_dir(const std::filesystem::path& data_folder);
[[nodiscard]] std::filesystem::path runtimes_dir(const std::filesystem::path& data_folder);
[[nodiscard]] std::filesystem::path updates_dir(const std::filesystem::path& data_folder);
[[nodiscard]] std::filesystem::path shims_dir(const std::filesystem::path& data_folder);
// templates: the working folders of new-project jobs, "job-<id>".
[[nodiscard]] std::filesystem::path templates_dir(const std::filesystem::path& data_folder);
[[nodiscard]] std::filesystem::path manifest_path(const std::filesystem::path& data_folder);
[[nodiscard]] std::filesystem::path manifest_sig_path(const std::filesystem::path& data_folder);
[[nodiscard]] std::filesystem::path manifest_state_path(const std::filesystem::path& data_folder);
// state/process-groups: the groups of the children the service runs (see ProcessGroupLedger).
[[nodiscard]] std::filesystem::path process_groups_path(const std::filesystem::path& data_folder);

}  // namespace zephrakon::core
