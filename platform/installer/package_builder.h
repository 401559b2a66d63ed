#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// Makes a .zpk package: the files in a zip with the manifest that the install checks them against.
// The release target and the tests build packages with it.
namespace zephrakon::platform {

struct PackageSource {
    std::string path;              // where the file goes inside the install folder
    std::filesystem::path source;  // the file to take
};

struct PackageIdentity {
    std::string product_code;
    std::string upgrade_code;
    std::string version;
};

// The product code of a version of a product line: a name-based GUID of the two, so that a
// version always packages under the same code and two versions never share one.
[[nodiscard]] std::string product_code_for(std::string_view upgrade_code, std::string_view version);

// Hashes each source and writes the package to `output`. Refused with a message naming the file.
[[nodiscard]] base::Result<void> build_package(const PackageIdentity& identity, const std::vector<PackageSource>& files,
                                               const std::filesystem::path& output);

}  // namespace zephrakon::platform
