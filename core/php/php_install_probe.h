#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"

// Which php.ini setting names an installed PHP build knows and which extensions are compiled into
// it, each learnt by running its php once and kept in a cache file per build.
namespace zephrakon::core {

// The setting names, ascending and without duplicates: from the cache file when it holds a list
// (without running anything), else from php -r run with every extension the build has (and, when
// that yields nothing and didn't time out, once more with the defaults only), then cached. Errors:
// "this PHP has no php program", the ini writer's or run_with_timeout's error, "php didn't list
// its settings"; the cause is std::errc::timed_out when a run hit the time limit. Leaves no
// temporary files.
[[nodiscard]] base::Result<std::vector<std::string>> probe_php_install(const std::filesystem::path& php_folder,
                                                                       const std::filesystem::path& cache_file,
                                                                       std::uint32_t timeout_ms);

// The extensions compiled into the build's php, in lower case, ascending: from the cache file when
// it holds a list (without running anything), else from php run with no php.ini at all, then
// cached. Errors: "this PHP has no php program", run_with_timeout's error, "php didn't list its
// extensions"; the cause is std::errc::timed_out when the run hit the time limit. Leaves no
// temporary files.
[[nodiscard]] base::Result<std::vector<std::string>> probe_builtin_extensions(const std::filesystem::path& php_folder,
                                                                              const std::filesystem::path& cache_file,
                                                                              std::uint32_t timeout_ms);

// The names of a cache or output text: a non-empty JSON array, its strings sorted and unique.
[[nodiscard]] std::optional<std::vector<std::string>> parse_setting_names(const std::string& text);

}  // namespace zephrakon::core
