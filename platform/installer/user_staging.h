#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"

// Folders of the user's own in which a package is copied before it is read and a program copy is
// staged before it runs. They live in the user's private runtime or cache folder, never in the
// shared temporary folder, are made 0700 and are cleaned only when they are real folders the user
// owns: nothing another user made or linked is entered or removed.
namespace zephrakon::platform {

// "Zephrakon-update-" and the number as 16 lower-case hex digits (33 characters).
[[nodiscard]] std::string update_stage_name(std::uint64_t number);

// Exactly a name update_stage_name gives.
[[nodiscard]] bool is_update_stage_name(std::string_view name);

// $XDG_RUNTIME_DIR when it is absolute and a real folder of the user that nobody else can write;
// else $XDG_CACHE_HOME (absolute), else ~/.cache, made 0700 when missing and held to the same
// test. Refused ("<folder>: not a plain folder of yours") otherwise.
[[nodiscard]] base::Result<std::filesystem::path> user_staging_root();

// Removes every entry of `root` with a staging name that is a real folder (not a link) owned by the
// user, with the no-follow tree removal, unless a program started from it still runs. Anything
// else is left alone.
void remove_old_update_stages(const std::filesystem::path& root);

// The same for the entries of `root` whose names `named` accepts.
void remove_own_folders_named(const std::filesystem::path& root, const std::function<bool(std::string_view)>& named);

// Makes a new staging folder directly in `root` under a random staging name (up to 8 tries), 0700,
// and checks that what was made is a real folder of the user. Refused with a message naming the path.
[[nodiscard]] base::Result<std::filesystem::path> make_update_stage(const std::filesystem::path& root);

}  // namespace zephrakon::platform
