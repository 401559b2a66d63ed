#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/runtimes/list_check.h"
#include "service/runtimes/manifest.h"

namespace zephrakon::service {

// Where a fetch of the runtime list stopped.
enum class ListFetchStage : std::uint8_t {
    ok = 0,
    network = 1,      // no HTTP answer
    http_status = 2,  // an answer other than 200
    too_large = 3,    // a body past its cap
    rejected = 4,     // fetched, refused by the check
};

// What a fetch of the runtime list gives.
struct ListFetch {
    std::optional<Manifest> manifest;
    std::string key_id;
    ListFetchStage stage = ListFetchStage::ok;
    ListFailure failure = ListFailure::none;  // meaningful at the stage rejected
    std::string message;
    std::vector<std::string> warnings;
    std::string manifest_bytes;  // both files exactly as fetched, only on acceptance
    std::string signature_bytes;
};

}  // namespace zephrakon::service
