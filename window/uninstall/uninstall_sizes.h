#pragma once

#include <filesystem>
#include <optional>
#include <string>

// How much the two measurable choices would free, as the choices screen shows it.
namespace zephrakon::window {

struct UninstallSizes {
    std::optional<std::string> runtimes;   // the runtimes and caches, e.g. "412 MB"
    std::optional<std::string> databases;  // every MariaDB series' data folder
};

// Adds up the regular files below the items of each category without following a link; a data
// folder that is empty (unknown) gives no sizes.
[[nodiscard]] UninstallSizes measure_uninstall_data(const std::filesystem::path& data_folder);

}  // namespace zephrakon::window
