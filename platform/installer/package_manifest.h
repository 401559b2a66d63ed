#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// The manifest a .zpk package carries as "zephrakon-package.json": which product and version it
// is and, for every program file, its size, SHA-256 and permission bits. The engine installs only
// files the manifest names and only when their bytes match it.
namespace zephrakon::platform {

inline constexpr std::string_view PackageManifestName = "zephrakon-package.json";
inline constexpr int PackageFormat = 1;

struct PackageFile {
    std::string path;  // relative, '/'-separated, no empty, "." or ".." element
    std::uint64_t size = 0;
    std::string sha256;    // 64 lower-case hex digits
    unsigned mode = 0644;  // permission bits of owner, group and others; nothing above 0777
};

struct PackageManifest {
    int format = PackageFormat;
    std::string product_code;  // braced GUID, new for every version
    std::string upgrade_code;  // braced GUID, one for the product line
    std::string version;       // dotted decimal: see parse_dotted_version
    std::vector<PackageFile> files;

    [[nodiscard]] std::uint64_t total_size() const;
    [[nodiscard]] const PackageFile* find(std::string_view path) const;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hex digits: 38 characters.
[[nodiscard]] bool is_product_code(std::string_view text);

// One to four groups of decimal digits, each at most 4294967295, split by single dots: the only
// version a manifest carries.
[[nodiscard]] std::optional<std::vector<std::uint32_t>> parse_dotted_version(std::string_view text);

// -1, 0 or 1 when both are dotted versions, compared as four numbers (a missing group counts as 0);
// none when either isn't one.
[[nodiscard]] std::optional<int> compare_dotted_versions(std::string_view a, std::string_view b);

// A relative path inside the install folder that can't leave it: see PackageFile::path.
[[nodiscard]] bool is_package_path(std::string_view path);

// The manifest from its JSON text; refused with a message saying which member is wrong. Refuses a
// format other than 1, a version that isn't dotted, a file named twice, and a file that is also the folder of another.
[[nodiscard]] base::Result<PackageManifest> parse_package_manifest(std::string_view text);

// The JSON text parse_package_manifest reads back.
[[nodiscard]] std::string package_manifest_text(const PackageManifest& manifest);

}  // namespace zephrakon::platform
