#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules an archive entry's name must pass before anything is written for it: no absolute or
// parent parts, no empty parts, no characters or device names that other systems treat specially.
// Shared by the zip and tar.gz readers and the install of plain-file runtimes.
namespace zephrakon::core {

// The name's parts (cut at '/' and '\'; one trailing separator ends a folder name), or nothing when
// the name is unsafe: 1 to 1024 bytes, no leading separator, no empty part, every part safe.
[[nodiscard]] std::optional<std::vector<std::string>> split_archive_name(std::string_view name,
                                                                         bool allow_unicode_names);

// The relative path of a safe name, its parts appended one by one; an empty path when unsafe.
[[nodiscard]] std::filesystem::path archive_name_to_path(std::string_view name, bool allow_unicode_names);

// One part: 1 to 255 bytes, not "." or "..", no trailing dot or space, printable ASCII without
// <>:"|?*, and non-ASCII only when allowed, as well-formed UTF-8 without C1 controls, direction
// marks or the byte-order mark; never a reserved device name.
[[nodiscard]] bool is_safe_name_part(std::string_view part, bool allow_unicode_names);

// CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9, LPT0-9 and COM/LPT with a superscript digit, in any
// case, before the first '.' and ignoring trailing spaces.
[[nodiscard]] bool is_reserved_device_name(std::string_view part);

}  // namespace zephrakon::core
