#pragma once

#include <optional>
#include <string>
#include <string_view>

// The folder texts that a project file may name (its served root): relative folders that stay inside
// the project and that every system Zephrakon runs on can create. Pure functions.
namespace zephrakon::core {

// The normal form of a relative folder: segments of ASCII letters, digits, ' ', '-', '.' and '_'
// joined by '/', "." for the project folder itself. '\' counts as '/'; empty and "." segments are
// dropped. No value for an absolute text, "..", a segment that begins with ' ' or ends with '.' or
// ' ', a reserved device name (is_reserved_device_name: such names can't be files on Windows, so a
// project holding them couldn't be copied there), or any other byte.
[[nodiscard]] std::optional<std::string> relative_folder(std::string_view text);

}  // namespace zephrakon::core
