#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// What the engine remembers of an installed product, one JSON file per product code in the
// products folder ($XDG_DATA_HOME/zephrakon-installer/products/<code>.json): enough to find the
// installed version of a product line and to remove exactly what was installed.
namespace zephrakon::platform {

struct ProductRecord {
    std::string product_code;
    std::string upgrade_code;
    std::string version;
    std::filesystem::path install_folder;
    std::filesystem::path link;           // the zeph link made, or empty
    std::filesystem::path desktop_entry;  // the desktop entry written, or empty
    std::vector<std::string> files;       // the installed files, relative to the install folder
};

[[nodiscard]] std::filesystem::path product_record_path(const std::filesystem::path& products,
                                                        std::string_view product_code);

// The record at `file`; none when it is missing or not a record.
[[nodiscard]] std::optional<ProductRecord> read_product_record(const std::filesystem::path& file);

// Writes the record atomically (the folder made when missing), or refuses with the writer's message.
[[nodiscard]] base::Result<void> write_product_record(const std::filesystem::path& products,
                                                      const ProductRecord& record);

// The installed product of the line `upgrade_code`: the first record by file name.
[[nodiscard]] std::optional<ProductRecord> find_related_product(const std::filesystem::path& products,
                                                                std::string_view upgrade_code);

}  // namespace zephrakon::platform
