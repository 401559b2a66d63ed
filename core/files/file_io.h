#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result/result.h"
#include "platform/system_error.h"

// The bounded reader and the atomic writers on which every settings file, generated configuration
// and marker file rests. Stateless; safe on any thread.
namespace zephrakon::core {

// The text of an error: the category's own message, trailing line ends, spaces and full stops
// stripped; "system error N" when the system has none.
using platform::system_error_text;

// The whole file when it is at most `limit` bytes; no value when it can't be opened or read or is
// larger. Nothing is decoded.
[[nodiscard]] std::optional<std::string> read_file_limited(const std::filesystem::path& path, std::size_t limit);

// Replaces `target` with exactly `data` through `<target>.tmp-<random>`, creating missing parent
// folders. On failure the old target is untouched, the temporary is gone and the refusal says
// "can't create <parent>: <reason>", "can't write <temporary>: <reason>" or
// "can't replace <target>: <reason>". For every file that holds no secret: mode 0666 narrowed by
// the umask. The failed call's errno is the refusal's cause.
[[nodiscard]] base::Result<void> write_text_file(const std::filesystem::path& target, std::string_view data);

// As write_text_file, for files that hold passwords, keys or login tokens: mode 0600.
[[nodiscard]] base::Result<void> write_sensitive_file(const std::filesystem::path& target, std::string_view data);

// As write_text_file, for a file of the user's that is changed rather than made: the new file keeps
// the mode, owner and group of the one it replaces (a 0600 profile stays 0600); a missing target is
// made as write_text_file makes it. Also refused with "can't write <temporary>: fchown: <reason>"
// when the owner can't be kept, the old file then untouched.
[[nodiscard]] base::Result<void> rewrite_text_file(const std::filesystem::path& target, std::string_view data);

// Makes `target` holding `data` (as write_text_file) when nothing is at its path; anything there,
// a link too, is left alone. Refused with "can't make <folder>: <reason>" (the errno as cause) or
// the writer's refusal. For the files the user edits, made once with their starter text.
[[nodiscard]] base::Result<void> create_text_file_if_missing(const std::filesystem::path& target,
                                                             std::string_view data);

}  // namespace zephrakon::core
