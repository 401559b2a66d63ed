#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "core/runtimes/installed_runtimes.h"

// What runtimes.list shows of the runtime service: the installs, the list in force and what it
// offers this platform. The request handler writes it out.
namespace zephrakon::service {

// One entry of the list for this platform (or "any").
struct OfferedRuntime {
    std::string name;
    std::string version;
    std::string variant;  // empty when the entry has none
    std::uint64_t size = 0;
    std::string license;
    bool installed = false;  // an install of exactly this entry is on disk
};

// The list the offer comes from.
struct RuntimeListSummary {
    std::int64_t sequence = 0;
    std::int64_t expires = 0;           // seconds since 1970 UTC
    std::string key_id;                 // empty for a list read from disk
    std::vector<std::string> warnings;  // empty for a list read from disk
};

struct RuntimeListing {
    std::string platform;  // this build's runtime platform
    std::vector<core::InstalledRuntime> installed;
    std::vector<OfferedRuntime> available;  // empty without a list
    // None when only the installs were asked for; else the list, or why there is none.
    std::optional<base::Result<RuntimeListSummary>> list;
};

}  // namespace zephrakon::service
