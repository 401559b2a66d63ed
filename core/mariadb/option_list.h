#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// The option names an installed mariadbd knows, from its own --verbose --help, kept in a small
// cache file per install so the program runs again only when the cache is missing or unusable.
// Calls may run on several threads at once.
namespace zephrakon::core {

// The names from the cache or a run of the server program within `limit_ms`. Refused with
// "mariadbd is missing", the starter's refusal, "mariadbd didn't list its options in time" (its
// cause std::errc::timed_out) or "mariadbd didn't list its options".
[[nodiscard]] base::Result<std::vector<std::string>> list_mariadbd_options(const std::filesystem::path& server,
                                                                           const std::filesystem::path& cache,
                                                                           std::uint32_t limit_ms);

// The cache's names: a JSON array whose strings are taken, sorted and made unique; none for no
// text, text that isn't an array, or an empty array.
[[nodiscard]] std::optional<std::vector<std::string>> parse_known_options(const std::optional<std::string>& text);

// The option names of mariadbd's --verbose --help text, normalized, in byte order, each once.
[[nodiscard]] std::vector<std::string> parse_mariadbd_help(std::string_view text);

}  // namespace zephrakon::core
