#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "window/shell/ui_language.h"

// What else a removal may delete, as the uninstall screens offer it: the downloaded runtimes and
// caches (bit 1), the databases (bit 2) and the projects folder (bit 4), and exactly which items
// of the data folder the first two cover.
namespace zephrakon::window {

struct UninstallTicks {
    bool runtimes_and_caches = false;
    bool databases = false;
    bool projects_folder = false;

    // Bits 1, 2 and 4; every other bit is ignored.
    [[nodiscard]] static UninstallTicks from_bits(std::uint32_t bits);
};

struct UninstallChoiceItem {
    std::uint32_t bit = 0;
    std::string label;
    std::string detail;
    bool checked = false;
};

// The "Also delete" choices: runtimes and caches, databases, and the projects folder when there is
// one. A size not measured yet shows as "…".
[[nodiscard]] std::vector<UninstallChoiceItem> uninstall_choice_items(UiLanguage language,
                                                                      const std::string& projects_folder,
                                                                      const std::optional<std::string>& runtimes_size,
                                                                      const std::optional<std::string>& databases_size,
                                                                      UninstallTicks ticks);

// The data folder's items of the chosen categories that exist: the folders runtimes, downloads,
// updates and templates and state/manifest.json and its .sig; then every data/mariadb-<series>,
// in order, read only when data is a real folder (a link there gives nothing).
[[nodiscard]] std::vector<std::filesystem::path> uninstall_data_paths(const std::filesystem::path& data_folder,
                                                                      bool runtimes_and_caches, bool databases);

// Whether `path` is one of those items (compared lexically, element by element).
[[nodiscard]] bool is_program_data_path(const std::filesystem::path& data_folder, const std::filesystem::path& path);

}  // namespace zephrakon::window
