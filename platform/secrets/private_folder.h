#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result/result.h"

// A folder that only this user may enter, holding small files that only this user may read: the
// store for passwords and keys. Every file is replaced atomically; nothing is ever followed
// through a link.
namespace zephrakon::platform {

enum class WhenMissing { fail, create };

// Checks that `folder` is a real folder (not a link) owned by this user and narrows its mode to
// 0700. A missing folder is created 0700 (its parents as usual) with WhenMissing::create; with
// WhenMissing::fail it fails with ENOENT. A folder of another owner gives EPERM. A failure names
// the call ("lstat: Permission denied"), its errno as the cause.
[[nodiscard]] base::Result<void> prepare_private_folder(const std::filesystem::path& folder, WhenMissing when_missing);

// The whole regular file `name` in `folder` when it is at most `limit` bytes; no value when it is
// missing, a link, not a plain file or larger. Every buffer it went through is wiped.
[[nodiscard]] std::optional<std::string> read_private_file(const std::filesystem::path& folder, std::string_view name,
                                                           std::size_t limit);

// Replaces `name` in `folder` with exactly `data`, mode 0600, through a short temporary name in
// the same folder (so a name near the file-name limit still fits). On failure the old file stays.
[[nodiscard]] base::Result<void> write_private_file(const std::filesystem::path& folder, std::string_view name,
                                                    std::string_view data);

// Removes `name` from `folder`; succeeds also when it was not there.
[[nodiscard]] base::Result<void> remove_private_file(const std::filesystem::path& folder, std::string_view name);

}  // namespace zephrakon::platform
