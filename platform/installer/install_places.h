#pragma once

#include <filesystem>
#include <optional>

#include "base/result/result.h"

namespace zephrakon::platform {

// Where an install puts things.
struct InstallPlaces {
    std::filesystem::path install_folder;       // the program files
    std::filesystem::path bin_folder;           // holds the zeph link
    std::filesystem::path applications_folder;  // holds the desktop entry
    std::filesystem::path products_folder;      // holds the product records
    std::filesystem::path staging_root;         // the user's own staging folder for the package copy
};

// ~/.local/lib/zephrakon and ~/.local/bin, or <prefix>/lib/zephrakon and <prefix>/bin;
// $XDG_DATA_HOME (else ~/.local/share)/applications and /zephrakon-installer/products; the staging
// root of user_staging_root. Refused when HOME or the staging root is missing.
[[nodiscard]] base::Result<InstallPlaces> default_install_places(const std::optional<std::filesystem::path>& prefix);

}  // namespace zephrakon::platform
