#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Sizes and durations as the window writes them, one decimal.
namespace zephrakon::window {

// tenths ÷ 10 with one decimal, then the unit: "1.5 MB" of 15.
[[nodiscard]] std::string tenths_text(std::uint64_t tenths, std::string_view unit);

// "1.0 KB" below a MiB, else "1.5 MB", one decimal.
[[nodiscard]] std::string memory_text(std::uint64_t bytes);

// memory_text below a GiB, else "1.5 GB" (one decimal below 10 GB, none when it is 0 or from 10
// GB up: "2 GB", "13 GB"): the sizes of folders and backups.
[[nodiscard]] std::string disk_size_text(std::uint64_t bytes);

}  // namespace zephrakon::window
