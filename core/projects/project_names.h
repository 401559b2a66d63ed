#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules for project names: a name becomes the host name <name>.localhost and, with its hyphens
// turned into underscores, the project's database name. Also used wherever a text must be usable
// as a project name (backups, templates).
namespace zephrakon::core {

// The longest project name, in bytes.
inline constexpr std::size_t MaxProjectNameLength = 63;

// The message of the first rule the name breaks, in this order: empty, longer than 63 bytes, a
// byte other than a-z, 0-9 and '-', a '-' first or last, a leading "xn--". No value for a good name.
[[nodiscard]] std::optional<std::string> check_project_name(std::string_view name);

// A valid project name made from a folder's name: ASCII letters lowered, every run of other bytes
// one '-', at most 63 characters; "project" when nothing usable is left.
[[nodiscard]] std::string name_from_folder(std::string_view folder_name);

}  // namespace zephrakon::core
