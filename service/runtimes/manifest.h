#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/projects/project_template.h"

// The signed runtime list once accepted: the runtimes, templates and product release it offers.
namespace zephrakon::service {

// One downloadable file of the list.
struct RuntimeFile {
    std::string name;
    std::string version;
    std::string platform;
    std::string variant;     // empty when the entry has none
    std::string archive;     // "zip", "tar.gz", "tar.xz" or "file"
    std::uint64_t size = 0;  // bytes, 1 to 4 GiB
    std::array<std::uint8_t, 32> sha256{};
    std::string license;
    std::vector<std::string> urls;  // tried in order
};

// The product's next installer package.
struct AppRelease {
    std::string version;  // X.Y.Z
    std::string platform;
    std::vector<std::string> urls;
    std::uint64_t size = 0;
    std::array<std::uint8_t, 32> sha256{};
    std::string notes_url;  // empty when absent
};

// An accepted list.
struct Manifest {
    std::int64_t sequence = 0;
    std::int64_t expires = 0;                      // seconds since 1970 UTC
    std::vector<RuntimeFile> runtimes;             // the accepted entries in list order
    std::vector<core::ProjectTemplate> templates;  // in the order the template reader gives them
    std::optional<AppRelease> app;
};

}  // namespace zephrakon::service
