#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Finding a system tool by its name, as a shell would, for a tool the system provides (certutil)
// rather than one Zephrakon installs.
namespace zephrakon::platform {

// The first executable regular file named `name` in the folders of PATH (':'-separated; empty and
// relative entries skipped; /bin:/usr/bin when PATH isn't set). No value when there is none.
[[nodiscard]] std::optional<std::filesystem::path> find_on_path(std::string_view name);

}  // namespace zephrakon::platform
